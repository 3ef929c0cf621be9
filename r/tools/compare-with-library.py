#!/usr/bin/env python3
"""Holds the R package's results (r/tools/library-bits.R) against the C libraries of a CMake
build, bit for bit, through ctypes:

    compare-with-library.py <build dir> <r-bits.txt> <macrodata.csv>

Exits 1 naming the first case and index whose bits differ."""
import ctypes
import csv
import os
import sys

build, bits_file, sample = sys.argv[1:4]


def library(name, directory):
    # The build's own place for each library: a recursive search would walk the test trees,
    # whose scratch directories hold symbolic links back up the tree.
    path = f"{build}/{directory}/lib{name}.so.1"
    if not os.path.exists(path):
        sys.exit(f"no {path}")
    return ctypes.CDLL(path)


core, toolkit = library("quillane", "src"), library("quillane_toolkit", "src/toolkit")
Doubles = ctypes.POINTER(ctypes.c_double)


def array(values):
    return (ctypes.c_double * len(values))(*values)


def block_from_lambda(lamb):
    block = array([0.0] * 7)
    assert toolkit.quillane_hp_block_from_lambda(ctypes.c_double(lamb), block) == 0
    return block


def block_from_period(period):
    block = array([0.0] * 7)
    assert toolkit.quillane_hp_block_from_period(ctypes.c_int32(period), block) == 0
    return block


def trend(block, values):
    out = array([0.0] * len(values))
    status = toolkit.quillane_hp_trend_many(block, len(values), 1, array(values),
                                            ctypes.c_ssize_t(len(values)), ctypes.c_ssize_t(1),
                                            out, ctypes.c_ssize_t(len(values)),
                                            ctypes.c_ssize_t(1))
    assert status == 0
    return list(out)


def call(function, block, values, *extra):
    out = array([0.0] * len(values))
    assert function(block, len(values), *extra, array(values), out) == 0
    return list(out)


def weighted(block, values, weights):
    out = array([0.0] * len(values))
    assert toolkit.quillane_hp_trend_weighted(block, len(values), array(values), array(weights),
                                              out) == 0
    return list(out)


def harmonic(values, harmonics):
    out = array([0.0] * len(values))
    core.calculateQuillaneDll(len(values), harmonics, ctypes.c_double(1e-6), array(values), out)
    return list(out)


class HarmonicComponent(ctypes.Structure):
    _fields_ = [(name, ctypes.c_double) for name in
                ("frequency", "period", "offset", "cos", "sin", "amplitude", "phase", "share")] + \
               [(name, ctypes.c_int32) for name in ("passes", "restarts", "restarted", "reserved")]


def harmonic_fit(values, harmonics, method, ahead):
    """The model of quillane_harmonic_fit over the series, then ahead values evaluated after it."""
    n = len(values)
    model, mean = array([0.0] * n), ctypes.c_double()
    records = (HarmonicComponent * harmonics)()
    assert toolkit.quillane_harmonic_fit(n, harmonics, ctypes.c_double(1e-6), method,
                                         array(values), model, ctypes.byref(mean), records) == 0
    forecast = array([0.0] * ahead)
    assert toolkit.quillane_harmonic_evaluate(mean, harmonics, records, ctypes.c_int64(n), ahead,
                                              forecast) == 0
    return list(model) + list(forecast)


def sigma_bands(values, centre):
    n = len(values)
    outs = [array([0.0] * n) for _ in range(6)]
    core.sigma3Bands(n, ctypes.c_double(1.0), ctypes.c_double(2.0), ctypes.c_double(3.0),
                     array(values), array(centre), *outs)
    return [v for pair in zip(outs[0::2], outs[1::2]) for column in pair for v in column]


def columns_then_pairs(columns, upper, lower, n, pairs):
    """The R package's layout: the leading columns, then upper and lower of each factor."""
    out = [v for column in columns for v in column]
    for p in range(pairs):
        out += list(upper[p * n:(p + 1) * n]) + list(lower[p * n:(p + 1) * n])
    return out


def bands_rolling(values, window, centre, factors):
    n, pairs = len(values), len(factors)
    line, sigma = array([0.0] * n), array([0.0] * n)
    upper, lower = array([0.0] * (n * pairs)), array([0.0] * (n * pairs))
    assert toolkit.quillane_bands_rolling(n, 1, window, pairs, array(factors), array(values),
                                          array(centre) if centre else None, line, sigma,
                                          upper, lower) == 0
    return columns_then_pairs([line, sigma], upper, lower, n, pairs)


def regression_channel(values, window, degree, factors):
    n, pairs = len(values), len(factors)
    line, slope, sigma = (array([0.0] * n) for _ in range(3))
    upper, lower = array([0.0] * (n * pairs)), array([0.0] * (n * pairs))
    assert toolkit.quillane_regression_channel(n, 1, window, degree, pairs, array(factors),
                                               array(values), line, slope, sigma, upper,
                                               lower) == 0
    return columns_then_pairs([line, slope, sigma], upper, lower, n, pairs)


with open(sample) as handle:
    gdp = [float(row["realgdp"]) for row in csv.DictReader(handle)]
r = {}
with open(bits_file) as handle:
    for text in handle:
        name, *values = text.split()
        r[name] = [float.fromhex(v) if v != "NA" else None for v in values]
walk = r["walk"]
q1600 = block_from_lambda(1600.0)
rolling = call(toolkit.quillane_hp_trend_rolling, q1600, walk, ctypes.c_int32(80))
present = [0.0 if i in (9, 10, 99) else 1.0 for i in range(len(gdp))]
expected = {
    "trend_lambda_1600_gdp": trend(q1600, gdp),
    "trend_period_40_gdp": trend(block_from_period(40), gdp),
    "trend_lambda_6.25_walk": trend(block_from_lambda(6.25), walk),
    "one_sided_lambda_1600_walk": call(toolkit.quillane_hp_trend_one_sided, q1600, walk),
    "rolling_lambda_1600_window_80_walk": rolling,
    "weighted_lambda_1600_gdp": weighted(q1600, [g if w else float("nan")
                                                  for g, w in zip(gdp, present)], present),
    "rolling_omit_lambda_1600_window_20_gdp": call(
        toolkit.quillane_hp_trend_rolling_omit, q1600,
        [g if w else float("nan") for g, w in zip(gdp, present)], ctypes.c_int32(20)),
    "harmonic_3_gdp": harmonic(gdp, 3),
    "harmonic_3_gdp_predict_40": harmonic_fit(gdp, 3, 0, 40),
    "harmonic_ml_2_walk_predict_100": harmonic_fit(walk[:1000], 2, 1, 100),
    "sigma_bands_gdp": sigma_bands(gdp, trend(q1600, gdp)),
    "bands_rolling_window_40_gdp": bands_rolling(gdp, 40, trend(q1600, gdp), [1.0, 2.0, 3.0]),
    "bands_rolling_mean_window_20_walk": bands_rolling(walk, 20, None, [1.5]),
    "channel_window_30_degree_2_walk": regression_channel(walk, 30, 2, [1.0, 2.0]),
}
for name, values in expected.items():
    got = r[name]
    if len(got) != len(values):
        sys.exit(f"{name}: R gave {len(got)} values, the library {len(values)}")
    for i, (a, b) in enumerate(zip(got, values)):
        # R's NA and NaN both stand for the library's NaN
        missing_a, missing_b = a is None or a != a, b is None or b != b
        if (missing_a, missing_b) != (True, True) and (missing_a or missing_b or
                                                       a.hex() != b.hex()):
            sys.exit(f"{name}[{i}]: R {a!r}, the library {b!r}")
    print(f"{name}: {len(values)} values, bit for bit")
