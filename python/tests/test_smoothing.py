"""The smoothing weight in statsmodels' terms: lamb= beside period=, and hp_filter(x, lamb=1600)
giving what statsmodels' hpfilter(x, 1600) gives."""

import warnings
from pathlib import Path

import numpy as np
import pytest

import quillane
import reference
from support import assert_same_bits, gdp

X = gdp()


@pytest.mark.parametrize("period", [2, 6, 40, 100])
def test_lamb_of_a_periods_weight_is_that_period_bit_for_bit(period):
    assert_same_bits(quillane.hp_trend(X, lamb=quillane.hp_weight(period)),
                     quillane.hp_trend(X, period=period))


@pytest.mark.parametrize("weight", [1600.0, 6.25, 100.0, 129600.0, 0.5, 1e-300])
def test_lamb_gives_the_trend_of_that_weights_block(weight):
    block = reference.block_from_lambda(weight)
    assert_same_bits(quillane.hp_trend(X, lamb=weight),
                     reference.window_trend(X, block, 0, len(X)))


def test_lamb_zero_leaves_the_series_as_it_is():
    assert_same_bits(quillane.hp_trend(X, lamb=0), X)


CALLS = [quillane.hp_trend,
         lambda x, *a, **k: quillane.hp_filter(x, *a, **k)[1],
         lambda x, *a, **k: quillane.hp_trend_rolling(x, *a, window=20, **k),
         quillane.hp_trend_one_sided,
         lambda x, *a, **k: quillane.hp_trend_windows(x, *a, window=20, **k)]


@pytest.mark.parametrize("call", CALLS)
@pytest.mark.parametrize("arguments, keywords, message", [
    ((), {}, "needs exactly one of lamb .the second positional argument. and period="),
    ((1600,), {"period": 40}, "needs exactly one of lamb and period=, got both"),
    ((), {"lamb": 1600, "period": 40}, "needs exactly one of lamb and period=, got both"),
])
def test_the_second_positional_argument_is_lambda_and_period_a_keyword(call, arguments,
                                                                      keywords, message):
    with pytest.raises(TypeError, match=message):
        call(X, *arguments, **keywords)
    # hp_filter(x, 1600) is lambda 1600, as statsmodels' hpfilter(x, 1600).
    assert_same_bits(np.asarray(call(X, 1600)), np.asarray(call(X, lamb=1600)))
    assert_same_bits(np.asarray(call(X, quillane.hp_weight(40))), np.asarray(call(X, period=40)))


@pytest.mark.parametrize("weight, exception, message", [
    (-1.0, ValueError, "lamb must be a finite number, 0 or more, got -1.0"),
    (np.inf, ValueError, "lamb must be a finite number, 0 or more, got inf"),
    (np.nan, ValueError, "lamb must be a finite number, 0 or more, got nan"),
    ("1600", TypeError, "lamb must be a real number"),
])
def test_lamb_outside_the_contract(weight, exception, message):
    with pytest.raises(exception, match=message):
        quillane.hp_trend(X, lamb=weight)


WARNINGS = [
    (lambda: quillane.hp_trend(X, lamb=1e12),
     r"lamb=1000000000000\.0: the trend keeps only about 3\.\d significant digits"),
    (lambda: quillane.hp_filter(X, lamb=1e17), r"lamb=1e\+17: lambda 1e\+17 is 2\^53 or more"),
    (lambda: quillane.hp_trend_rolling(X, period=2000, window=100), r"period=2000: the trend keeps only about"),
    (lambda: quillane.hp_trend_one_sided(np.column_stack([X, X]), lamb=1e12),
     r"lamb=1000000000000\.0: the trend keeps only"),
]


@pytest.mark.parametrize("call, message", WARNINGS, ids=[m for _, m in WARNINGS])
def test_weights_past_the_measured_limits_warn_from_the_callers_line(call, message):
    with pytest.warns(quillane.ConditioningWarning, match=message) as caught:
        call()
    assert [Path(w.filename).name for w in caught] == [Path(__file__).name]
    with warnings.catch_warnings():
        warnings.simplefilter("error", quillane.ConditioningWarning)
        with pytest.raises(quillane.ConditioningWarning):
            call()


def test_customary_weights_do_not_warn():
    with warnings.catch_warnings():
        warnings.simplefilter("error", quillane.QuillaneWarning)
        for weight in (6.25, 100, 1600, 129600):
            quillane.hp_trend(X, lamb=weight)


pd = pytest.importorskip("pandas")
hp_filter_module = pytest.importorskip("statsmodels.tsa.filters.hp_filter")

QUARTERS = pd.period_range("1959Q1", periods=len(X), freq="Q")


@pytest.mark.parametrize("name", ["realgdp", None])
@pytest.mark.parametrize("weight", [1600, 6.25, 100, 129600])
def test_hp_filter_with_lamb_is_statsmodels_hpfilter(name, weight):
    """statsmodels solves the same system with a sparse LU factorisation, so the two agree to
    its rounding: 1e-10 relative to the series for the trend, and for the cycle (which is the
    difference of two numbers of the series' size) 1e-10 of the series' largest value."""
    series = pd.Series(X, index=QUARTERS, name=name)
    ours = quillane.hp_filter(series, lamb=weight)
    theirs = hp_filter_module.hpfilter(series, weight)
    for mine, other in zip(ours, theirs):
        assert type(mine) is type(other) is pd.Series
        assert mine.name == other.name
        assert mine.index.equals(other.index)
    np.testing.assert_allclose(ours[1], theirs[1], rtol=1e-10, atol=0)
    np.testing.assert_allclose(ours[0], theirs[0], rtol=0, atol=1e-10 * np.abs(X).max())
