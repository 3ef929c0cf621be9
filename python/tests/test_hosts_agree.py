"""The quillane command and the Python package give the same numbers, and refuse the same
requests, for one table of requests: both take their rules from the shared front-end layer.
Each row runs `quillane trend ... --missing omit` on a CSV file and the matching Python call
with nan_policy='omit' (or both without omission when nothing is missing)."""

import math
import os
import subprocess

import numpy as np
import pytest

import quillane
from support import assert_same_bits

COMMAND = os.environ.get("QUILLANE_COMMAND")
pytestmark = pytest.mark.skipif(not COMMAND, reason="QUILLANE_COMMAND names no built command")

NA = "NA"
GDP8 = [2710.349, 2778.801, 2775.488, 2785.204, 2847.699, 2834.39, 2839.022, 2802.616]

# (name, cells as the CSV holds them, smoothing, kind, refused): cells are numbers or the
# text of a missing value; smoothing is ("--lamb", x) or ("--period", p); kind "trend",
# "one_sided" or ("rolling", window); refused: the words both hosts' refusals share, or None.
REQUESTS = [
    ("two_values", [100, 100], ("--lamb", 1600), "trend", None),
    ("three_values", [7.0, 7.75, 8.5], ("--lamb", 1600), "trend", None),
    ("three_values_one_sided", [1, 2, 4], ("--period", 6), "one_sided", None),
    ("short_rolling", [1, 2, 4, 3, 5], ("--period", 6), ("rolling", 3), None),
    ("interior_gaps", [1, 2, NA, 4, "", 5, 7, 6], ("--period", 6), "trend", None),
    ("leading_and_trailing_missing", [NA, NA, 3, 5, 4, 6, NA], ("--lamb", 1600), "trend", None),
    ("unbalanced_start", [NA] * 5 + GDP8, ("--lamb", 1600), "trend", None),
    ("one_sided_with_gaps", [NA, 1, 2, NA, 4, 5, NA], ("--period", 6), "one_sided", None),
    ("rolling_with_gaps", GDP8[:3] + [NA] + GDP8[4:] + [NA], ("--lamb", 1600), ("rolling", 4),
     None),
    ("nan_spellings", [1, "NAN", 3, "Nan", 5, "-nan", 7, "nan(1)", 9], ("--lamb", 100), "trend",
     None),
    ("lambda_0_edges_only", [NA, 1, 2, 4, NA], ("--lamb", 0), "trend", None),
    ("lambda_0_with_gap", [1, 2, NA, 4, 5], ("--lamb", 0), "trend", "cannot bridge missing values"),
    ("lambda_0_one_sided_gap", [1, 2, NA, 4, 5], ("--lamb", 0), "one_sided",
     "cannot bridge missing values"),
    ("lambda_0_rolling_gap", [1, 2, NA, 4, 5], ("--lamb", 0), ("rolling", 3),
     "cannot bridge missing values"),
    ("lambda_0_rolling_gap_wider_than_window", [1, NA, NA, 4, 5, 6], ("--lamb", 0),
     ("rolling", 3), None),
    ("one_value_present", [NA, 3, NA], ("--period", 6), "trend", "fewer than two values|too few"),
]


def is_missing(cell):
    return isinstance(cell, str)


def command_result(tmp_path, cells, smoothing, kind):
    """(exit code, the result column or None, standard error)."""
    (tmp_path / "in.csv").write_text("x\n" + "".join(f"{c}\n" if c != "" else '""\n'
                                                     for c in cells))
    arguments = [COMMAND, "trend", smoothing[0], str(smoothing[1])]
    if kind == "one_sided":
        arguments.append("--one-sided")
    elif kind != "trend":
        arguments += ["--window", str(kind[1])]
    if any(is_missing(c) for c in cells):
        arguments += ["--missing", "omit"]
    run = subprocess.run(arguments + ["in.csv"], cwd=tmp_path, capture_output=True, text=True)
    if run.returncode != 0:
        assert run.stdout == ""
        return run.returncode, None, run.stderr
    rows = run.stdout.splitlines()[1:]
    return 0, np.array([float(row.split(",")[-1]) for row in rows]), run.stderr


def python_result(cells, smoothing, kind):
    x = np.array([math.nan if is_missing(c) else float(c) for c in cells])
    keyword = {"lamb": float(smoothing[1])} if smoothing[0] == "--lamb" else {
        "period": int(smoothing[1])}
    policy = "omit" if any(is_missing(c) for c in cells) else "raise"
    if kind == "trend":
        return quillane.hp_trend(x, nan_policy=policy, **keyword)
    if kind == "one_sided":
        return quillane.hp_trend_one_sided(x, nan_policy=policy, **keyword)
    return quillane.hp_trend_rolling(x, window=kind[1], nan_policy=policy, **keyword)


@pytest.mark.parametrize("name, cells, smoothing, kind, refused", REQUESTS,
                         ids=[r[0] for r in REQUESTS])
def test_both_hosts_give_the_same_numbers_and_refusals(tmp_path, name, cells, smoothing, kind,
                                                       refused):
    code, written, errors = command_result(tmp_path, cells, smoothing, kind)
    if refused is not None:
        with pytest.raises(ValueError, match=refused):
            python_result(cells, smoothing, kind)
        assert code in (1, 2), errors
        assert any(words in errors for words in refused.split("|")), errors
        return
    assert code == 0, errors
    # The command writes every number in shortest round-trip form: the same bits.
    assert_same_bits(written, python_result(cells, smoothing, kind))


def test_missing_values_outside_the_span_stay_missing_in_both():
    # Constants come back exactly at every length, inside the span only.
    trend = quillane.hp_trend([math.nan, 5.0, 5.0, math.nan], 1600, nan_policy="omit")
    assert np.isnan(trend[[0, 3]]).all() and (trend[1:3] == 5.0).all()
