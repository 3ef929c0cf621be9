"""Agreement with the scientific-Python references: statsmodels' hpfilter, numpy.polyfit."""

import numpy as np
import pytest

import quillane
from support import gdp


@pytest.mark.parametrize("period", [4, 10, 40, 100])
def test_hp_filter_matches_statsmodels_on_the_gdp_sample(period):
    hpfilter = pytest.importorskip("statsmodels.tsa.filters.hp_filter").hpfilter
    x = gdp()
    cycle, trend = quillane.hp_filter(x, period=period)
    expected_cycle, expected_trend = hpfilter(x, lamb=quillane.hp_weight(period))
    # statsmodels solves the same system with a sparse LU; both are accurate to about
    # cond * eps, which stays far below 1e-9 up to period 100 (lambda 6.4e4; the measured
    # worst is 6e-11). The cycle x - trend carries the trend's absolute error, so it is
    # measured against the scale of the series rather than against itself, which crosses 0.
    np.testing.assert_allclose(trend, expected_trend, rtol=1e-9, atol=0)
    assert np.max(np.abs(cycle - expected_cycle) / np.abs(x)) <= 1e-9


# (degree, first, span): low degrees over small indices, where the normal equations stay
# well conditioned.
WELL_CONDITIONED = [(0, 0, 30), (1, 0, 50), (1, 100, 50), (2, 0, 20), (2, 10, 40), (3, 0, 30),
                    (3, 20, 40), (4, 0, 40)]


@pytest.mark.parametrize("degree, first, span", WELL_CONDITIONED)
def test_poly_fit_matches_numpy_polyfit(degree, first, span):
    n = first + span + 6
    j = np.arange(n, dtype=np.float64)
    y = np.random.default_rng(degree + first).normal(0.0, 1.0, n) + 0.01 * j ** 1.5
    segment = slice(first, first + span + 1)
    fitted = quillane.poly_fit(y, degree, first, span)
    expected = np.polyval(np.polyfit(j[segment], y[segment], degree), j[segment])
    # The normal equations square the condition number of the Vandermonde matrix that
    # numpy.polyfit factorises, so the fits agree to about cond^2 * eps: measured at most
    # 2.3e-13 of the largest |y| on these cases, bounded here by 1e-10.
    assert np.max(np.abs(fitted[segment] - expected)) <= 1e-10 * np.max(np.abs(y))
    assert np.isnan(fitted[:first]).all() and np.isnan(fitted[first + span + 1:]).all()


@pytest.mark.parametrize("lamb", [6.25, 1600.0, 129600.0])
def test_three_values_match_statsmodels(lamb):
    """Three values solve I + lambda K'K exactly (statsmodels' hpfilter builds that matrix);
    a constant of three comes back unchanged."""
    hpfilter = pytest.importorskip("statsmodels.tsa.filters.hp_filter").hpfilter
    for x in (gdp()[:3], np.array([3.1, -2.7, 5.9]), np.array([1.0, 2.0, 4.0])):
        _, expected_trend = hpfilter(x, lamb=lamb)
        trend = quillane.hp_trend(x, lamb=lamb)
        # Both are accurate to about cond * eps |x|, cond <= 1 + 16 lambda.
        assert np.max(np.abs(trend - expected_trend)) <= 1e-15 * (1 + 16 * lamb) * np.max(np.abs(x))
    constant = np.full(3, 791.25)
    assert np.array_equal(quillane.hp_trend(constant, lamb=lamb), constant)
