"""What the package accepts: array-likes and their conversion, the error table, nan_policy."""

import warnings
from pathlib import Path

import numpy as np
import pytest

import quillane
import reference
from quillane._arrays import read_series
from support import assert_same_bits, gdp

X = gdp()[:50]
CENTRE = reference.hp_trend(X, period=40)

# (call, exception, message pattern): every check happens before the library is called.
ERRORS = [
    (lambda: quillane.hp_weight(1), ValueError, "period must be at least 2, got 1"),
    (lambda: quillane.hp_weight(0), ValueError, "period must be at least 2, got 0"),
    (lambda: quillane.hp_weight(-6), ValueError, "period must be at least 2, got -6"),
    (lambda: quillane.hp_weight(2**31), ValueError, "period must be at most 2147483647"),
    (lambda: quillane.hp_weight(10**30), ValueError, "period must be at most 2147483647"),
    (lambda: quillane.hp_weight("6"), TypeError, "period must be a real number, got str"),
    (lambda: quillane.hp_weight(1.5), ValueError, "period must be a finite number, 2 or more"),
    (lambda: quillane.hp_weight(np.nan), ValueError, "period must be a finite number, 2 or more"),
    (lambda: quillane.hp_period(0.05), ValueError, "lamb must be a finite number, 0.0625 or more"),
    (lambda: quillane.ravn_uhlig_lambda(0), ValueError, "observations per year must be a finite"),
    (lambda: quillane.ravn_uhlig_lambda(4, power=np.inf), ValueError, "the power must be a finite"),
    (lambda: quillane.hp_trend(X[:1], period=6), ValueError, "x must have at least 2 values, got 1"),
    (lambda: quillane.hp_trend([], period=6), ValueError, "x must have at least 2 values, got 0"),
    (lambda: quillane.harmonic_model(X.reshape(5, 10), 1), ValueError,
     "x must be one-dimensional, got 2 dimensions"),
    (lambda: quillane.hp_trend(3.0, period=6), ValueError,
     "x must be one- or two-dimensional, got 0 dim"),
    (lambda: quillane.hp_trend(["a", "b"], period=6), TypeError, "x must hold real numbers, got dtype"),
    (lambda: quillane.hp_trend(np.array([[1, 2], [3, "a"]], dtype=object), period=6), TypeError,
     r"x\[1, 1\] is 'a' \(str\), not a real number; pandas.to_numeric"),
    (lambda: quillane.hp_trend([1, 10**400, 3], period=6), ValueError,
     r"x\[1\] is too large for a float64"),
    # A longdouble beyond float64 is refused as a too-large int is, not read as inf; dates and
    # times among objects as the datetime dtypes are, not as their ticks.
    (lambda: quillane.hp_trend(np.array([1, 2, np.longdouble("1e400")], dtype=np.longdouble), period=6),
     ValueError, r"x\[2\] is too large for a float64"),
    (lambda: quillane.hp_trend(np.array([1.0, np.longdouble("1e400"), 3.0], dtype=object), period=6),
     ValueError, r"x\[1\] is too large for a float64"),
    (lambda: quillane.hp_trend(np.array([np.datetime64("2020-01-01")] * 3, dtype=object), period=6),
     TypeError, r"x\[0\] is numpy.datetime64\('2020-01-01'\) \(datetime64\), not a real number"),
    (lambda: quillane.hp_trend(np.array([1.0, np.timedelta64(1, "D"), 3.0], dtype=object), period=6),
     TypeError, r"x\[1\] is numpy.timedelta64\(1,'D'\) \(timedelta64\), not a real number"),
    (lambda: quillane.hp_trend((v for v in X), period=6), TypeError,
     "x must be an array-like of real numbers, got generator"),
    (lambda: quillane.hp_trend([[1.0, 2.0], [3.0]], period=6), ValueError,
     "x is not an array of real numbers"),
    (lambda: quillane.hp_trend_one_sided([5.0], period=6), ValueError,
     "x must have at least 2 values, got 1"),
    (lambda: quillane.hp_trend_rolling([5.0], period=6, window=2), ValueError,
     "x must have at least 2 values, got 1"),
    (lambda: quillane.hp_trend_windows([], period=6, window=2), ValueError,
     "x must have at least 2 values, got 0"),
    (lambda: quillane.hp_trend(X + 1j, period=6), TypeError, "x must hold real numbers, got dtype"),
    (lambda: quillane.hp_trend([1, object(), 3], period=6), TypeError,
     r"x\[1\] is <object object at .+> \(object\), not a real number"),
    (lambda: quillane.hp_trend(X, period=1), ValueError, "period must be at least 2"),
    (lambda: quillane.hp_filter(X[:1], period=6), ValueError, "x must have at least 2 values"),
    (lambda: quillane.hp_filter(X, period=6, nan_policy="ignore"), ValueError,
     "nan_policy must be 'propagate', 'raise' or 'omit', got 'ignore'"),
    (lambda: quillane.hp_trend_windows(X, period=6, window=1), ValueError, "window must be at least 2, got 1"),
    (lambda: quillane.hp_trend_windows(X, period=6, window=51), ValueError, "window must be at most 50, got 51"),
    (lambda: quillane.hp_trend_windows(X, period=0, window=5), ValueError, "period must be at least 2"),
    (lambda: quillane.hp_trend_windows(X, period=6, window=5.5), TypeError, "window must be an integer"),
    (lambda: quillane.harmonic_model(X, -1), ValueError, "harmonics must be at least 0, got -1"),
    (lambda: quillane.harmonic_model(X[:1], 1), ValueError, "x must have at least 2 values"),
    (lambda: quillane.harmonic_model(X, 1, "tight"), TypeError,
     "tolerance must be a real number, got str"),
    # NaN would run no pass as if converged; no pass can ever meet a negative tolerance.
    (lambda: quillane.harmonic_model(X, 1, np.nan), ValueError,
     "tolerance must be a finite number, 0 or more, got nan"),
    (lambda: quillane.harmonic_model(X, 1, -1e-9), ValueError,
     "tolerance must be a finite number, 0 or more, got -1e-09"),
    (lambda: quillane.harmonic_model(X, 1, np.inf), ValueError,
     "tolerance must be a finite number, 0 or more, got inf"),
    (lambda: quillane.sigma_bands(X, CENTRE[:-1], (1, 2)), ValueError,
     r"centre must have the same length as x \(50\), got 49"),
    (lambda: quillane.sigma_bands(X, CENTRE, ()), ValueError,
     "factors must hold 1 to 3 values, got 0"),
    (lambda: quillane.sigma_bands(X, CENTRE, (1, 2, 3, 4)), ValueError,
     "factors must hold 1 to 3 values, got 4"),
    (lambda: quillane.sigma_bands(X, CENTRE, (0, 0)), ValueError,
     r"factors must hold a value greater than 0 \(a factor of 0 draws no pair\), got 2"),
    (lambda: quillane.sigma_bands(X, CENTRE, (-1, 2)), ValueError,
     r"factors\[0\] must be a finite number, 0 or more, got -1.0"),
    (lambda: quillane.sigma_bands(X, CENTRE, (1, np.nan)), ValueError,
     r"factors\[1\] must be a finite number, 0 or more, got nan"),
    (lambda: quillane.sigma_bands(X, CENTRE, (1, np.inf)), ValueError,
     r"factors\[1\] must be a finite number, 0 or more, got inf"),
    (lambda: quillane.sigma_bands(X, CENTRE, (1, -2), window=5), ValueError,
     r"factors\[1\] must be a finite number, 0 or more, got -2.0"),
    (lambda: quillane.sigma_bands(X, CENTRE, (0,), window=5), ValueError,
     "factors must hold a value greater than 0"),
    (lambda: quillane.sigma_bands(X, CENTRE, (1,), window=0), ValueError,
     r"window must be between 1 and the length of x \(50\), got 0"),
    (lambda: quillane.sigma_bands(X, CENTRE, (1,), window=51), ValueError,
     r"window must be between 1 and the length of x \(50\), got 51"),
    (lambda: quillane.sigma_bands(X, CENTRE, (1,), window=5, nan_policy="omit"), ValueError,
     "sigma_bands cannot omit missing values"),
    (lambda: quillane.sigma_bands(X, None, (1,)), TypeError,
     r"centre=None only with window="),
    (lambda: quillane.regression_channel(X, 5, 9), ValueError,
     "degree must be between 0 and 8, got 9"),
    (lambda: quillane.regression_channel(X, 3, 3), ValueError,
     r"window must be between 4 and the length of x \(50\), got 3"),
    (lambda: quillane.ChannelStream(3, 3), ValueError,
     r"window must be at least degree \+ 1 \(4\), got 3"),
    (lambda: quillane.RollingTrendStream(period=10, window=1), ValueError,
     "window must be at least 2, got 1"),
    (lambda: quillane.BandsStream(5, (2,)).update(1.0), TypeError,
     "takes the centre line's value with every value"),
    (lambda: quillane.sigma_bands(X, CENTRE, 2), TypeError, "factors must be a sequence"),
    (lambda: quillane.sigma_bands(X, CENTRE, "12"), TypeError,
     "factors must be a sequence of 1 to 3 numbers, got str"),
    (lambda: quillane.sigma_bands(X, CENTRE, (1, "2")), TypeError,
     r"factors\[1\] must be a real number, got str"),
    (lambda: quillane.harmonic_model(X, 1, None), TypeError,
     "tolerance must be a real number, got NoneType"),
    (lambda: quillane.sigma_bands(X, CENTRE.reshape(5, 10), (1, 2)), ValueError,
     "centre must be one-dimensional"),
    (lambda: quillane.poly_fit([], 0), ValueError, "x must have at least 1 value, got 0"),
    (lambda: quillane.poly_fit(X, 9), ValueError, "degree must be at most 8, got 9"),
    (lambda: quillane.poly_fit(X, -1), ValueError, "degree must be at least 0, got -1"),
    (lambda: quillane.poly_fit(X, 1, first=-1), ValueError, "first must be at least 0, got -1"),
    (lambda: quillane.poly_fit(X, 1, first=50), ValueError, "first must be at most 49, got 50"),
    (lambda: quillane.poly_fit(X, 1, first=10, span=40), ValueError,
     "span must be at most 39, got 40"),
    (lambda: quillane.poly_fit(X, 1, span=-1), ValueError, "span must be at least 0, got -1"),
    (lambda: quillane.poly_fit(X, 2, first=3, span=1), ValueError,
     "degree 2 needs at least 3 points, the segment has 2"),
    (lambda: quillane.poly_fit(X, 1, first=49), ValueError,
     "degree 1 needs at least 2 points, the segment has 1"),
]


@pytest.mark.parametrize("call, exception, message", ERRORS, ids=[e[2] for e in ERRORS])
def test_out_of_contract_arguments_raise(call, exception, message):
    with pytest.raises(exception, match=message):
        call()


# (call, warning class, message pattern): issued before the call, attributed to the caller.
WARNINGS = [
    (lambda: quillane.hp_trend(X, period=2000), quillane.ConditioningWarning,
     r"period=2000: the trend keeps only about 5\.1 significant digits \(measured at period 2000"),
    (lambda: quillane.hp_trend_windows(X, period=30000, window=5), quillane.ConditioningWarning,
     r"period=30000: past the longest measured period \(20000\)"),
    (lambda: quillane.poly_fit(gdp(), 8), quillane.ConditioningWarning,
     r"degree=8 up to index 202: the fit keeps only about"),
    (lambda: quillane.harmonic_model(X, 1, 3.0), quillane.QuillaneWarning,
     r"tolerance=3\.0: 2 or more runs no iteration"),
]


@pytest.mark.parametrize("call, category, message", WARNINGS, ids=[w[2] for w in WARNINGS])
def test_requests_past_the_measured_limits_warn(call, category, message):
    with pytest.warns(category, match=message) as caught:
        call()
    assert [Path(w.filename).name for w in caught] == [Path(__file__).name]
    with warnings.catch_warnings():
        warnings.simplefilter("error", category)
        with pytest.raises(category):
            call()


def test_well_conditioned_requests_do_not_warn():
    with warnings.catch_warnings():
        warnings.simplefilter("error", quillane.QuillaneWarning)
        quillane.hp_trend(X, period=400)
        quillane.poly_fit(X, 8)
        quillane.harmonic_model(X, 0, 3.0)  # no harmonic: the tolerance is never used
    assert issubclass(quillane.ConditioningWarning, quillane.QuillaneWarning)
    assert issubclass(quillane.QuillaneWarning, UserWarning)


WITH_NAN = np.array([1.0, 2.0, 3.0, np.nan, np.inf, 6.0])
WITH_INF = np.array([1.0, 2.0, -np.inf, 4.0, 5.0, 6.0])

# Under nan_policy='raise', the first non-finite value that the call would read is named.
NAN_POLICY = [
    (lambda p: quillane.hp_trend(WITH_NAN, period=6, nan_policy=p), r"x\[3\] is not finite \(nan\)"),
    (lambda p: quillane.hp_filter(WITH_INF, period=6, nan_policy=p), r"x\[2\] is not finite \(-inf\)"),
    (lambda p: quillane.hp_trend_windows(WITH_NAN, period=6, window=3, nan_policy=p), r"x\[3\] is not finite"),
    (lambda p: quillane.harmonic_model(WITH_NAN, 1, nan_policy=p), r"x\[3\] is not finite"),
    (lambda p: quillane.sigma_bands(WITH_NAN[::-1], np.ones(6), (1, 2), nan_policy=p),
     r"x\[1\] is not finite \(inf\)"),
    (lambda p: quillane.sigma_bands(np.ones(6), WITH_INF, (1, 2), nan_policy=p),
     r"centre\[2\] is not finite \(-inf\)"),
    (lambda p: quillane.poly_fit(WITH_NAN, 1, first=1, nan_policy=p), r"x\[3\] is not finite"),
]


@pytest.mark.parametrize("call, message", NAN_POLICY, ids=[m for _, m in NAN_POLICY])
def test_nan_policy(call, message):
    with pytest.raises(ValueError, match=message):
        call("raise")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", quillane.MissingValueWarning)  # see test_missing
        call("propagate")  # the library's own behaviour: NaN spreads, nothing raises


def test_nan_policy_raise_looks_only_at_the_values_read():
    fitted = quillane.poly_fit(WITH_NAN, 1, first=0, span=2, nan_policy="raise")
    assert_same_bits(fitted, reference.poly_fit(WITH_NAN, 1, 0, 2))


def test_contiguous_float64_is_used_without_a_copy():
    assert read_series(X, "x").values is X
    converted = read_series(X[::2], "x").values
    assert converted.flags.c_contiguous and not np.shares_memory(converted, X)


# Every array-like of real numbers gives the bits of its float64 conversion.
ARRAY_LIKES = [
    list(X),
    tuple(X),
    X.astype(np.float32),
    np.arange(50, dtype=np.int64) ** 2,
    np.arange(50, dtype=np.uint8),
    np.arange(50) % 3 == 0,
    np.array(list(X), dtype=object),
    [int(v) for v in X],                           # Python ints
    [2**70 + 2**60 * k for k in range(50)],        # beyond 64 bits: an object array
    np.repeat(X, 2)[::2],                          # not contiguous
    np.asfortranarray(X),
    X.astype(">f8"),                               # big-endian
    np.frombuffer(b"\0" + X.tobytes(), offset=1),  # not aligned
]


@pytest.mark.parametrize("values", ARRAY_LIKES, ids=lambda v: type(v).__name__)
def test_array_likes_are_converted(values):
    as_float64 = np.array(values, dtype=np.float64)
    assert_same_bits(quillane.hp_trend(values, period=40), reference.hp_trend(as_float64, period=40))
    assert_same_bits(quillane.poly_fit(values, 2), reference.poly_fit(as_float64, 2, 0, 49))


def test_results_are_new_arrays_and_inputs_stay_unchanged():
    x = X.copy()
    x.flags.writeable = False  # read-only input is fine: it is only read
    centre = CENTRE.copy()
    results = [quillane.hp_trend(x, period=40), *quillane.hp_filter(x, period=40),
               quillane.hp_trend_windows(x, period=40, window=10), quillane.harmonic_model(x, 1),
               *[band for pair in quillane.sigma_bands(x, centre, (1, 2, 3)) for band in pair],
               quillane.poly_fit(x, 3)]
    for result in results:
        assert result.dtype == np.float64 and result.flags.writeable and result.flags.owndata
        assert not np.shares_memory(result, x) and not np.shares_memory(result, centre)
    assert_same_bits(x, X)
    assert_same_bits(centre, CENTRE)


def test_numpy_integers_are_accepted_as_counts():
    assert_same_bits(quillane.hp_trend(X, period=np.int16(40)), reference.hp_trend(X, period=40))
    assert_same_bits(quillane.poly_fit(X, np.uint8(2), first=np.int64(3), span=np.int32(20)),
                     reference.poly_fit(X, 2, 3, 20))
