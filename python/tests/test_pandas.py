"""A pandas Series in gives pandas results out: the same index, named as statsmodels names them."""

import numpy as np
import pytest

import quillane
import reference
from support import assert_same_bits, gdp

pd = pytest.importorskip("pandas")

QUARTERS = pd.period_range("1959Q1", periods=203, freq="Q")
GDP = pd.Series(gdp(), index=QUARTERS, name="realgdp")


@pytest.mark.parametrize("name, prefix", [("realgdp", "realgdp_"), (None, "")])
def test_series_results_keep_the_index_and_take_suffixed_names(name, prefix):
    x = GDP.rename(name)
    trend = reference.hp_trend(GDP.to_numpy(), 40)
    results = {
        "trend": quillane.hp_trend(x, period=40),
        "cycle": quillane.hp_filter(x, period=40)[0],
        "model": quillane.harmonic_model(x, 2),
        "fit": quillane.poly_fit(x, 2, first=10, span=100),
    }
    (upper1, lower1), (upper2, lower2) = quillane.sigma_bands(x, trend, (1, 2))
    results.update(upper1=upper1, lower1=lower1, upper2=upper2, lower2=lower2)
    for suffix, result in results.items():
        assert isinstance(result, pd.Series)
        assert result.index.equals(QUARTERS)
        assert result.name == prefix + suffix
    assert_same_bits(results["trend"].to_numpy(), trend)
    assert_same_bits(results["fit"].to_numpy(), reference.poly_fit(GDP.to_numpy(), 2, 10, 100))


def test_hp_filter_returns_what_statsmodels_returns():
    hpfilter = pytest.importorskip("statsmodels.tsa.filters.hp_filter").hpfilter
    ours = quillane.hp_filter(GDP, period=40)
    theirs = hpfilter(GDP, lamb=quillane.hp_weight(40))
    for mine, other in zip(ours, theirs):
        assert type(mine) is type(other)
        assert mine.name == other.name
        assert mine.index.equals(other.index)


def test_windows_of_a_series_form_a_data_frame_labelled_by_each_last_observation():
    trends = quillane.hp_trend_windows(GDP, period=40, window=80)
    assert isinstance(trends, pd.DataFrame)
    assert trends.shape == (124, 80)
    assert trends.index.equals(QUARTERS[79:])
    assert list(trends.columns) == list(range(80))
    assert_same_bits(trends.to_numpy(), reference.hp_trend_windows(GDP.to_numpy(), 40, 80))


def test_integer_and_plain_inputs():
    counts = pd.Series(np.arange(30) ** 2, name="counts")
    trend = quillane.hp_trend(counts, period=6)
    assert trend.name == "counts_trend"
    assert_same_bits(trend.to_numpy(), reference.hp_trend(np.arange(30.0) ** 2, 6))
    # a centre given as a Series is read as values; the results follow x
    bands = quillane.sigma_bands(GDP.to_numpy(), GDP, (1, 2))
    assert all(isinstance(band, np.ndarray) for pair in bands for band in pair)


def test_a_centre_series_is_aligned_on_the_index_of_x():
    trend = quillane.hp_trend(GDP, period=40)
    shuffled = trend.sample(frac=1.0, random_state=3)
    expected = quillane.sigma_bands(GDP.to_numpy(), trend.to_numpy(), (1, 2))
    for (upper, lower), (upper_expected, lower_expected) in zip(
            quillane.sigma_bands(GDP, shuffled, (1, 2)), expected):
        assert upper.index.equals(QUARTERS)
        assert_same_bits(upper.to_numpy(), upper_expected)
        assert_same_bits(lower.to_numpy(), lower_expected)


@pytest.mark.parametrize("centre, message", [
    (lambda t: t.shift(1, freq="Q"), "1 labels of x are not in centre .* 1 labels of centre"),
    (lambda t: t.iloc[:-1], "1 labels of x are not in centre"),
    (lambda t: t.reset_index(drop=True), "203 labels of x are not in centre"),
])
def test_a_centre_whose_labels_differ_is_an_error(centre, message):
    trend = quillane.hp_trend(GDP, period=40)
    with pytest.raises(ValueError, match="centre's index does not match the index of x: "
                                         + message):
        quillane.sigma_bands(GDP, centre(trend), (1, 2))


def test_rolling_trend_of_a_series_is_a_series_on_its_index():
    rolling = quillane.hp_trend_rolling(GDP, period=40, window=60)
    assert rolling.name == "realgdp_rolling_trend" and rolling.index.equals(QUARTERS)
    assert np.isnan(rolling.iloc[:59]).all() and np.isfinite(rolling.iloc[59:]).all()
    one_sided = quillane.hp_trend_one_sided(GDP, lamb=1600)
    assert one_sided.name == "realgdp_one_sided_trend" and one_sided.index.equals(QUARTERS)
