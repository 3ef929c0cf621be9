"""Missing values: masked entries, pd.NA and None are missing, never their fill values; under
nan_policy='omit' the trend bridges them (weight 0) and the bands take sigma over the pairs
present; a function that cannot omit says so."""

import warnings
from pathlib import Path

import numpy as np
import pytest

import quillane
import reference
from support import assert_same_bits, gdp

X = gdp()[:120]
GAPS = [0, 17, 18, 19, 64, 119]  # at both ends and a run of three
WITH_GAPS = X.copy()
WITH_GAPS[GAPS] = np.nan
PRESENT = np.isfinite(WITH_GAPS)
WEIGHT = quillane.hp_weight(40)


def inside_span(values, present, lamb):
    """The dense reference of a trend with values left out: the weighted trend over the span
    from the first to the last present value, NaN before and after it."""
    where = np.flatnonzero(present)
    first, last = where[0], where[-1]
    result = np.full(len(values), np.nan)
    result[first:last + 1] = reference.weighted_trend(
        np.nan_to_num(values[first:last + 1]), present[first:last + 1].astype(float), lamb)
    return result


def test_a_masked_value_is_missing_not_its_fill_value():
    masked = np.ma.masked_values([1.0, 2.0, -999.0, 4.0, 5.0, 4.5, 6.0], -999.0)
    with_nan = np.array([1.0, 2.0, np.nan, 4.0, 5.0, 4.5, 6.0])
    omitted = quillane.hp_trend(masked, period=6, nan_policy="omit")
    assert_same_bits(omitted, quillane.hp_trend(with_nan, period=6, nan_policy="omit"))
    assert np.all(np.abs(omitted) < 10)
    # propagate reads the gap as NaN, which spreads: no value is fitted to -999
    with pytest.warns(quillane.MissingValueWarning, match="x holds 1 missing value"):
        assert np.isnan(quillane.hp_trend(masked, period=6)).all()
    with pytest.raises(ValueError, match=r"x\[2\] is missing; nan_policy='raise'"):
        quillane.hp_trend(masked, period=6, nan_policy="raise")


def test_omit_bridges_gaps_with_the_weighted_trend():
    """The weighted trend against a dense solve of (W + lambda K'K) t = W x in numpy: the two
    agree to rounding (the system's condition number at this lambda is about 1e4, so 1e-9
    relative leaves a wide margin)."""
    trend = quillane.hp_trend(WITH_GAPS, period=40, nan_policy="omit")
    # x[0] and x[119] lie outside the span: missing in trend and cycle, as pandas'
    # interpolate(limit_area='inside') leaves them; the gaps 17-19 and 64 are bridged.
    assert np.isnan(trend[[0, 119]]).all() and np.isfinite(trend[1:119]).all()
    np.testing.assert_allclose(trend, inside_span(WITH_GAPS, PRESENT, WEIGHT), rtol=1e-9)
    cycle, same_trend = quillane.hp_filter(WITH_GAPS, period=40, nan_policy="omit")
    assert_same_bits(same_trend, trend)
    assert np.isnan(cycle[GAPS]).all() and np.isfinite(cycle[PRESENT]).all()


def test_inside_the_span_the_trend_is_the_plain_trend_of_the_span_when_it_has_no_gap():
    # Missing values only at the ends: the span's own trend, bit for bit, for every function
    # that leaves values out; lambda 0 too (it needs no bridge).
    x = X.copy()
    x[:5] = np.nan
    x[-3:] = np.nan
    span = slice(5, len(X) - 3)
    for lamb in (1600.0, 0.0):
        trend = quillane.hp_trend(x, lamb, nan_policy="omit")
        assert np.isnan(trend[:5]).all() and np.isnan(trend[-3:]).all()
        assert_same_bits(trend[span], quillane.hp_trend(X[span], lamb))
        one_sided = quillane.hp_trend_one_sided(x, lamb, nan_policy="omit")
        assert np.isnan(one_sided[:5]).all() and np.isnan(one_sided[-3:]).all()
        assert_same_bits(one_sided[span], quillane.hp_trend_one_sided(X[span], lamb))


OMITTING = {
    "hp_trend": lambda x, p: quillane.hp_trend(x, period=40, nan_policy=p),
    "hp_filter": lambda x, p: np.stack(quillane.hp_filter(x, lamb=1600, nan_policy=p)),
    "hp_trend_one_sided": lambda x, p: quillane.hp_trend_one_sided(x, period=40, nan_policy=p),
    "hp_trend_rolling": lambda x, p: quillane.hp_trend_rolling(x, period=40, window=30, nan_policy=p),
    "hp_trend_windows": lambda x, p: quillane.hp_trend_windows(x, period=40, window=30, nan_policy=p),
    "sigma_bands": lambda x, p: np.array(quillane.sigma_bands(x, X[::-1], (1, 2, 3),
                                                              nan_policy=p)),
}


@pytest.mark.parametrize("call", OMITTING.values(), ids=OMITTING.keys())
def test_omit_is_bit_for_bit_the_plain_result_when_nothing_is_missing(call):
    assert_same_bits(call(X, "omit"), call(X, "propagate"))


def test_rolling_and_window_trends_bridge_the_gaps_of_each_window():
    window = 30
    rolling = quillane.hp_trend_rolling(WITH_GAPS, period=40, window=window, nan_policy="omit")
    windows = quillane.hp_trend_windows(WITH_GAPS, period=40, window=window, nan_policy="omit")
    plain = quillane.hp_trend_windows(X, period=40, window=window)
    assert np.isnan(rolling[:window - 1]).all()
    for first in range(len(X) - window + 1):
        span = slice(first, first + window)
        if PRESENT[span].all():
            assert_same_bits(windows[first], plain[first])
        else:
            # Each window over its own span: NaN before its first and after its last value.
            expected = inside_span(WITH_GAPS[span], PRESENT[span], WEIGHT)
            np.testing.assert_allclose(windows[first], expected, rtol=1e-9)
        assert_same_bits(rolling[first + window - 1], windows[first][-1])
    assert np.isnan(rolling[119])  # the last window ends on a missing value


def test_one_sided_trend_bridges_the_gaps_of_each_prefix():
    one_sided = quillane.hp_trend_one_sided(WITH_GAPS, period=40, nan_policy="omit")
    # x[0] is missing: the first prefix has nothing to fit, the second one value, its own;
    # x[119], after the last present value, stays missing.
    assert np.isnan(one_sided[0]) and one_sided[1] == X[1] and np.isnan(one_sided[119])
    for end in range(2, len(X) - 1):
        span = slice(0, end + 1)
        expected = inside_span(WITH_GAPS[span], PRESENT[span], WEIGHT)[-1]
        np.testing.assert_allclose(one_sided[end], expected, rtol=1e-9)


def test_a_window_with_fewer_than_two_values_present_is_nan():
    x = np.array([1.0, np.nan, np.nan, np.nan, 5.0, 6.0, 7.0])
    rolling = quillane.hp_trend_rolling(x, period=6, window=3, nan_policy="omit")
    assert np.isnan(rolling[:5]).all() and np.isfinite(rolling[5:]).all()


@pytest.mark.parametrize("call, message", [
    (lambda: quillane.hp_trend([np.nan, 3.0, np.nan], period=6, nan_policy="omit"),
     "x has 1 values present; omitting the missing ones"),
    (lambda: quillane.hp_trend(WITH_GAPS, lamb=0, nan_policy="omit"),
     "lamb=0 cannot bridge missing values"),
    (lambda: quillane.hp_trend_one_sided(WITH_GAPS, lamb=0, nan_policy="omit"),
     "lamb=0 cannot bridge missing values"),
    (lambda: quillane.hp_trend_rolling(WITH_GAPS, window=5, lamb=0, nan_policy="omit"),
     "lamb=0 cannot bridge missing values"),
    (lambda: quillane.hp_trend_windows(WITH_GAPS, window=5, lamb=0, nan_policy="omit"),
     "lamb=0 cannot bridge missing values"),
])
def test_gaps_that_cannot_be_bridged_are_refused(call, message):
    with pytest.raises(ValueError, match=message):
        call()


def test_sigma_over_the_pairs_present():
    centre = quillane.hp_trend(WITH_GAPS, period=40, nan_policy="omit")
    bands = quillane.sigma_bands(WITH_GAPS, centre, (1, 2), nan_policy="omit")
    # sigma by the library's own order: the ascending sum of squared deviations over the m
    # pairs present, divided by m + 1; each band is centre + factor * sigma, rounded once
    total = 0.0
    for value, line in zip(WITH_GAPS[PRESENT], centre[PRESENT]):
        total = total + (value - line) * (value - line)
    sigma = np.sqrt(total / (PRESENT.sum() + 1.0))
    for factor, (upper, lower) in zip((1.0, 2.0), bands):
        assert_same_bits(upper, centre + factor * sigma)
        assert_same_bits(lower, centre - factor * sigma)
    with pytest.raises(ValueError, match="no pair of x and centre"):
        quillane.sigma_bands([np.nan, 1.0], [0.0, np.nan], (1, 2), nan_policy="omit")


CANNOT_OMIT = [
    (lambda: quillane.harmonic_model(WITH_GAPS, 1, nan_policy="omit"), "harmonic_model"),
    (lambda: quillane.poly_fit(WITH_GAPS, 2, nan_policy="omit"), "poly_fit"),
]


@pytest.mark.parametrize("call, function", CANNOT_OMIT, ids=[f for _, f in CANNOT_OMIT])
def test_functions_that_cannot_omit_say_so(call, function):
    with pytest.raises(ValueError, match=f"{function} cannot omit missing values "
                                         r"\(nan_policy='omit'\): .+; use nan_policy="):
        call()


MISSING_FORMS = [
    ("object array with None", lambda: np.array([1.0, 2.0, None, 4.0, 5.0, 4.5, 6.0])),
    ("masked array of integers", lambda: np.ma.array([1, 2, 3, 4, 5, 4, 6],
                                                     mask=[0, 0, 1, 0, 0, 0, 0])),
]
pd = None
try:
    import pandas as pd
    MISSING_FORMS += [
        ("Float64 with pd.NA", lambda: pd.Series([1.0, 2.0, pd.NA, 4.0, 5.0, 4.5, 6.0],
                                                 dtype="Float64")),
        ("Int64 with pd.NA", lambda: pd.Series([1, 2, pd.NA, 4, 5, 4, 6], dtype="Int64")),
        ("object Series with pd.NA", lambda: pd.Series([1.0, 2.0, pd.NA, 4.0, 5.0, 4.5, 6.0],
                                                       dtype=object)),
    ]
except ImportError:
    pass


@pytest.mark.parametrize("make", [m for _, m in MISSING_FORMS], ids=[n for n, _ in MISSING_FORMS])
def test_every_form_of_missing_value_reads_as_missing(make):
    values = make()
    as_floats = np.array([1.0, 2.0, np.nan, 4.0, 5.0, 4.5, 6.0])
    if isinstance(values, np.ma.MaskedArray) or str(getattr(values, "dtype", "")) == "Int64":
        as_floats[5] = 4.0
    omitted = quillane.hp_trend(values, period=6, nan_policy="omit")
    assert_same_bits(np.asarray(omitted, dtype=float),
                     quillane.hp_trend(as_floats, period=6, nan_policy="omit"))
    with pytest.warns(quillane.MissingValueWarning, match="x holds 1 missing value"):
        assert np.isnan(np.asarray(quillane.hp_trend(values, period=6), dtype=float)).all()
    with pytest.raises(ValueError, match=r"x\[2\] is missing"):
        quillane.hp_trend(values, period=6, nan_policy="raise")


@pytest.mark.skipif(pd is None, reason="pandas is not installed")
def test_a_frame_column_with_gaps_is_bridged_and_the_others_keep_their_bits():
    frame = pd.DataFrame({"whole": X, "gapped": WITH_GAPS})
    result = quillane.hp_trend(frame, period=40, nan_policy="omit")
    assert_same_bits(result["whole_trend"].to_numpy(), quillane.hp_trend(X, period=40))
    assert_same_bits(result["gapped_trend"].to_numpy(),
                     quillane.hp_trend(WITH_GAPS, period=40, nan_policy="omit"))
    with pytest.raises(ValueError, match=r"x\['gapped'\]\[0\] is not finite \(nan\)"):
        quillane.hp_trend(frame, period=40, nan_policy="raise")


# Under the default nan_policy='propagate' every function warns of the missing values that
# spread through its result: how many, what they do, and the policy that handles them.
ONE_GAP = X.copy()
ONE_GAP[[30, 31, 90]] = np.nan
SPREADING = {
    "hp_trend": (lambda x: quillane.hp_trend(x, period=40), "every trend value NaN", "'omit' to bridge"),
    "hp_filter": (lambda x: quillane.hp_filter(x, lamb=1600), "every trend and cycle value NaN",
                  "'omit' to bridge"),
    "hp_trend_one_sided": (lambda x: quillane.hp_trend_one_sided(x, period=40),
                           "the trend NaN from the first of them on", "'omit' to bridge"),
    "hp_trend_rolling": (lambda x: quillane.hp_trend_rolling(x, period=40, window=30),
                         "the trend NaN at the end of every window that holds one",
                         "'omit' to bridge"),
    "hp_trend_windows": (lambda x: quillane.hp_trend_windows(x, period=40, window=30),
                         "the trend of every window that holds one NaN", "'omit' to bridge"),
    "harmonic_model": (lambda x: quillane.harmonic_model(x, 1), "every model value NaN",
                       "harmonic_model cannot omit them"),
    "sigma_bands": (lambda x: quillane.sigma_bands(x, X, (1, 2)), "every band value, NaN",
                    "'omit' to take sigma over the pairs present"),
    "poly_fit": (lambda x: quillane.poly_fit(x, 2, first=20), "every fitted value NaN",
                 "poly_fit cannot omit them"),
}


@pytest.mark.parametrize("call, effect, remedy", SPREADING.values(), ids=SPREADING.keys())
def test_propagated_missing_values_are_counted_in_a_warning_from_the_callers_line(
        call, effect, remedy):
    with pytest.warns(quillane.MissingValueWarning) as caught:
        call(ONE_GAP)
    assert len(caught) == 1 and Path(caught[0].filename).name == Path(__file__).name
    message = str(caught[0].message)
    holder = "x and centre hold" if "band" in effect else "x holds"
    assert message.startswith(f"{holder} 3 missing values (NaN, masked or pd.NA): under "
                              "nan_policy='propagate', the default, missing values make "), message
    assert effect in message and remedy in message and "nan_policy='raise'" in message, message
    assert issubclass(quillane.MissingValueWarning, quillane.QuillaneWarning)


@pytest.mark.parametrize("call", [c for c, _, _ in SPREADING.values()], ids=SPREADING.keys())
def test_no_missing_value_warning_without_missing_values_or_under_another_policy(call):
    # infinities of both signs make a sum NaN, and values near the largest overflow it, but
    # they are values, not gaps: no warning, from the package or from numpy's arithmetic
    with_infinities = X.copy()
    with_infinities[[5, 6]] = np.inf, -np.inf
    with warnings.catch_warnings():
        warnings.simplefilter("error", quillane.MissingValueWarning)
        call(X)
        warnings.simplefilter("error", RuntimeWarning)
        call(with_infinities)
        call(np.full_like(X, 1e308))


def test_no_missing_value_warning_under_omit_or_for_gaps_outside_the_fitted_segment():
    with warnings.catch_warnings():
        warnings.simplefilter("error", quillane.MissingValueWarning)
        quillane.hp_trend(ONE_GAP, period=40, nan_policy="omit")
        quillane.sigma_bands(ONE_GAP, X, (1, 2), nan_policy="omit")
        with pytest.raises(ValueError):
            quillane.hp_trend(ONE_GAP, period=40, nan_policy="raise")
        quillane.poly_fit(ONE_GAP, 2, first=0, span=29)
        quillane.poly_fit(ONE_GAP, 2, first=32, span=50)
    with pytest.warns(quillane.MissingValueWarning, match="1 missing value"):
        quillane.poly_fit(ONE_GAP, 2, first=31, span=50)


def test_a_panel_warning_names_how_many_series_hold_gaps_and_the_first():
    panel = np.column_stack([X, ONE_GAP, X, ONE_GAP])
    with pytest.warns(quillane.MissingValueWarning,
                      match=r"x holds 6 missing values \(NaN, masked or pd.NA\) in 2 of its 4 "
                            r"series \(first: series 1 of x\): .* every trend value of those "
                            r"series NaN"):
        quillane.hp_trend(panel, period=40)
    if pd is not None:
        frame = pd.DataFrame({"whole": X, "gapped": ONE_GAP})
        with pytest.warns(quillane.MissingValueWarning, match=r"\(first: x\['gapped'\]\)"):
            quillane.hp_trend_rolling(frame, period=40, window=30)


@pytest.mark.parametrize("n", [2, 3, 4, 5, 8, 40])
def test_the_trends_missing_value_count_finds_a_gap_at_every_position(n):
    # The count under 'propagate' is read from the trend (a missing value makes its series'
    # trend NaN throughout), so a gap anywhere, in the shortest series too, must still be
    # found; a series whose trend is NaN from an infinity holds no gap.
    for gap in range(n):
        x = np.arange(n, dtype=float)
        x[gap] = np.nan
        infinite = np.ones(n)
        infinite[gap] = np.inf
        panel = np.column_stack([infinite, x, np.ones(n)])
        with pytest.warns(quillane.MissingValueWarning,
                          match=r"x holds 1 missing value \(NaN, masked or pd.NA\) in 1 of its 3 "
                                r"series \(first: series 1 of x\)"):
            quillane.hp_trend(panel, lamb=1600)
