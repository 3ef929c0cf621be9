"""Shared helpers of the Python tests: exact bit comparison, the bundled GDP sample, inputs."""

import csv
import os
from pathlib import Path

import numpy as np

SOURCE_ROOT = Path(__file__).resolve().parents[2]
EXAMPLES = SOURCE_ROOT / "python" / "examples"


def bits(values):
    """The 64-bit patterns of float64 values, so that NaN payloads and signed zeros count."""
    return np.ascontiguousarray(values, dtype=np.float64).view(np.uint64)


def assert_same_bits(actual, expected):
    actual = np.asarray(actual)
    expected = np.asarray(expected)
    assert actual.dtype == np.float64, actual.dtype
    assert actual.shape == expected.shape, (actual.shape, expected.shape)
    differ = np.flatnonzero(bits(actual).ravel() != bits(expected).ravel())
    if differ.size:
        i = differ[0]
        raise AssertionError(
            f"{differ.size} values differ; first at flat index {i}: "
            f"{actual.ravel()[i]!r} ({actual.ravel()[i].hex()}) != "
            f"{expected.ravel()[i]!r} ({expected.ravel()[i].hex()})")


def sample_csv():
    return Path(os.environ.get("QUILLANE_SAMPLE_CSV", SOURCE_ROOT / "data" / "macrodata.csv"))


def gdp():
    """The realgdp column of the bundled US macroeconomic sample (203 quarters)."""
    with open(sample_csv(), newline="") as sample:
        return np.array([float(row["realgdp"]) for row in csv.DictReader(sample)])


def random_walk(n, seed):
    """A reproducible random walk with drift, the kind of series a trend filter is fed."""
    steps = np.random.default_rng(seed).normal(0.1, 1.0, n)
    return 100.0 + np.cumsum(steps)


def seasonal(n, seed):
    """Two sinusoids and noise: a series with dominant frequencies for the harmonic model."""
    k = np.arange(n, dtype=np.float64)
    noise = np.random.default_rng(seed).normal(0.0, 0.3, n)
    return 3.0 + 2.0 * np.cos(0.3 * k) + np.sin(0.3 * k) + 0.7 * np.sin(1.1 * k + 0.4) + noise


def co2_csv():
    """statsmodels' weekly Mauna Loa CO2 sample (2284 weeks, 59 of them empty), beside the GDP
    sample in the project's data directory."""
    return sample_csv().with_name("co2.csv")
