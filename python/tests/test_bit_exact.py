"""Every function against the C library called through ctypes, bit for bit."""

import numpy as np
import pytest

import quillane
import reference
from support import assert_same_bits, gdp, random_walk, seasonal

# The series with NaN inside check the bits NaN spreads into under nan_policy='propagate'; the
# warning that comes with them is test_missing's concern.
pytestmark = pytest.mark.filterwarnings("ignore::quillane.MissingValueWarning")

NAN_INSIDE = np.array([1.0, 2.0, np.nan, 4.0, 5.0, 3.0])
INF_INSIDE = np.array([1.0, 2.0, np.inf, 4.0, 5.0, 3.0])

SERIES = {
    "gdp": gdp(),
    "walk": random_walk(1000, seed=1),
    "two": np.array([1.0, 3.0]),
    "three": np.array([3.0, -1.0, 4.0]),
    "four": np.array([1.0, 2.0, 4.0, 3.0]),
    "nan inside": NAN_INSIDE,
    "inf inside": INF_INSIDE,
}


@pytest.mark.parametrize("period", [2, 3, 4, 6, 40, 100, 12345, 2**31 - 1])
def test_hp_weight(period):
    assert_same_bits(quillane.hp_weight(period), reference.hp_weight(period))


@pytest.mark.parametrize("name", SERIES)
@pytest.mark.parametrize("period", [2, 6, 40, 400])
def test_hp_trend_and_filter(name, period):
    x = SERIES[name]
    expected = reference.hp_trend(x, period)
    assert_same_bits(quillane.hp_trend(x, period=period), expected)
    cycle, trend = quillane.hp_filter(x, period=period)
    assert_same_bits(trend, expected)
    assert_same_bits(cycle, x - expected)


@pytest.mark.parametrize("name, window", [("gdp", 2), ("gdp", 40), ("gdp", 203), ("walk", 250),
                                          ("four", 3), ("nan inside", 3)])
def test_hp_trend_windows(name, window):
    x = SERIES[name]
    trends = quillane.hp_trend_windows(x, period=40, window=window)
    assert trends.shape == (len(x) - window + 1, window)
    assert trends.flags.c_contiguous
    assert_same_bits(trends, reference.hp_trend_windows(x, 40, window))
    # A prepared block gives exactly what the one-call trend gives on the same window.
    for first in (0, len(trends) // 2, len(trends) - 1):
        assert_same_bits(trends[first], reference.hp_trend(x[first:first + window], 40))


@pytest.mark.parametrize("name, window", [("gdp", 2), ("gdp", 40), ("gdp", 203), ("walk", 250),
                                          ("four", 3), ("nan inside", 3), ("inf inside", 4)])
def test_hp_trend_rolling(name, window):
    x = SERIES[name]
    last = quillane.hp_trend_rolling(x, period=40, window=window)
    assert_same_bits(last, reference.hp_trend_rolling(x, 40, window))


@pytest.mark.parametrize("name", ["gdp", "two", "three", "four", "nan inside", "inf inside"])
@pytest.mark.parametrize("period", [2, 6, 40])
def test_hp_trend_one_sided(name, period):
    x = SERIES[name]
    assert_same_bits(quillane.hp_trend_one_sided(x, period=period),
                     reference.hp_trend_one_sided(x, period))


HARMONIC_CASES = [
    # (series, harmonics, tolerance)
    (seasonal(200, seed=2), 1, 1e-6),
    (seasonal(200, seed=2), 3, 1e-6),
    (seasonal(500, seed=3), 2, 1e-9),
    (gdp(), 2, 1e-6),
    (seasonal(50, seed=4), 1, 2.0),       # no pass: frequency 0
    (seasonal(50, seed=4), 1, 0.0),       # until a pass changes nothing, or 5001 passes
    (np.full(10, 5.0), 1, 1e-6),          # nothing to fit: NaN everywhere
    (np.array([1.0, 3.0]), 1, 1e-6),      # never settles: NaN
    (np.array([1.0, 2.0, 4.0]), 0, 1e-6),  # the mean only
    (np.array([7.0]), 0, 1e-6),
    (np.array([]), 0, 1e-6),
    (NAN_INSIDE, 1, 1e-6),
]


@pytest.mark.parametrize("x, harmonics, tolerance", HARMONIC_CASES)
def test_harmonic_model(x, harmonics, tolerance):
    assert_same_bits(quillane.harmonic_model(x, harmonics, tolerance),
                     reference.harmonic_model(x, harmonics, tolerance))


@pytest.mark.parametrize("factors", [(1.0, 2.0), (1.0, 2.0, 3.0), (0.5, 1e-300), (2.0, 1e300),
                                     (3.0, 2.0, 1.0)])
@pytest.mark.parametrize("name", ["gdp", "walk", "two", "nan inside", "inf inside"])
def test_sigma_bands(name, factors):
    x = SERIES[name]
    centre = reference.hp_trend(x, 40)
    actual = quillane.sigma_bands(x, centre, factors)
    expected = reference.sigma_bands(x, centre, factors)
    assert len(actual) == len(factors)
    for (upper, lower), (upper_expected, lower_expected) in zip(actual, expected):
        assert_same_bits(upper, upper_expected)
        assert_same_bits(lower, lower_expected)


def test_sigma_bands_of_empty_series():
    pairs = quillane.sigma_bands([], [], (1, 2, 3))
    assert [(u.shape, l.shape) for u, l in pairs] == [((0,), (0,))] * 3


POLY_CASES = [
    # (series, degree, first, span): span None reaches the end of the series
    (np.array([2 - 0.5 * j + 0.25 * j * j for j in range(20)]), 2, 3, 10),
    (np.array([1.0, 3, 2, 5, 4, 6]), 1, 0, None),
    (np.array([1.0, 4, 2]), 2, 0, None),
    (np.array([1.0, 2, 3, 4, 5, 6, 7]), 0, 2, 4),
    (np.array([5.0, 6.0]), 0, 1, 0),
    (gdp(), 3, 0, None),
    (gdp(), 8, 0, None),      # the largest degree, badly conditioned: the bits still agree
    (gdp(), 8, 150, 52),
    (random_walk(1000, seed=5), 5, 900, 99),
    (NAN_INSIDE, 1, 0, None),
]


@pytest.mark.parametrize("x, degree, first, span", POLY_CASES)
def test_poly_fit(x, degree, first, span):
    resolved = len(x) - 1 - first if span is None else span
    expected = reference.poly_fit(x, degree, first, resolved)
    assert_same_bits(quillane.poly_fit(x, degree, first, span), expected)
    outside = np.r_[0:first, first + resolved + 1:len(x)]
    assert np.isnan(expected[outside]).all()
