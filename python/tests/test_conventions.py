"""The lambda conventions: the library's relation between lambda and a cut-off period in both
directions, the Ravn-Uhlig rule from the observations per year, and the refusal to guess a
lambda for a pandas index of known frequency, on statsmodels' macrodata."""

import math

import numpy as np
import pytest

import quillane
from support import assert_same_bits, sample_csv

pd = pytest.importorskip("pandas")


def macrodata():
    """statsmodels' macrodata with its quarters as a quarterly PeriodIndex."""
    table = pd.read_csv(sample_csv())
    table.index = pd.period_range(f"{table['year'][0]}Q{table['quarter'][0]}",
                                  periods=len(table), freq="Q")
    assert (table.index.year == table["year"]).all()
    return table.drop(columns=["year", "quarter"])


@pytest.mark.parametrize("per_year, power, expected", [
    (4, 4, 1600.0), (1, 4, 6.25), (12, 4, 129600.0), (52, 4, 45697600.0), (4, 2, 1600.0),
    (1, 2, 100.0), (12, 2, 14400.0), (2, 4, 100.0),
])
def test_the_ravn_uhlig_rule_gives_the_customary_weights_exactly(per_year, power, expected):
    # Powers of two and small integers: every product is exact, so the rule's lambda is too.
    assert quillane.ravn_uhlig_lambda(per_year, power=power) == expected


@pytest.mark.parametrize("period", [2, 3, 6, 40, 100, 5000])
def test_an_integer_period_gives_the_librarys_weight_however_it_is_written(period):
    expected = quillane.hp_weight(period)
    assert quillane.hp_weight(float(period)) == expected
    assert quillane.hp_weight(np.int64(period)) == expected


def test_a_real_period_is_the_lambda_of_its_relation_in_every_trend_function():
    x = np.linspace(1.0, 3.0, 50) ** 2
    assert_same_bits(quillane.hp_trend(x, period=39.7),
                     quillane.hp_trend(x, quillane.hp_weight(39.7)))
    assert_same_bits(quillane.hp_trend_rolling(x, period=12.5, window=20),
                     quillane.hp_trend_rolling(x, quillane.hp_weight(12.5), window=20))
    assert_same_bits(quillane.hp_trend(x, period=40.0), quillane.hp_trend(x, period=40))
    with pytest.raises(ValueError, match="period must be a finite number, 2 or more"):
        quillane.hp_trend(x, period=1.5)


def test_non_integer_periods_follow_the_same_relation():
    # hp_weight(39.7) lies between the weights of 39 and 40, and agrees with the closed form
    # to rounding (the relation's few operations: a few units in the last place).
    weight = quillane.hp_weight(39.7)
    assert quillane.hp_weight(39) < weight < quillane.hp_weight(40)
    assert weight == pytest.approx(1.0 / (16.0 * math.sin(math.pi / 39.7) ** 4), rel=1e-14)
    assert quillane.hp_weight(2.0) == 0.0625


@pytest.mark.parametrize("lamb", [0.0625, 1.0, 6.25, 100.0, 1600.0, 129600.0, 45697600.0])
def test_hp_period_inverts_hp_weight(lamb):
    # The inverse of a rounded relation: it returns lambda to a few units in the last place
    # (the arcsine of a small argument carries its relative error through the fourth root).
    assert quillane.hp_weight(quillane.hp_period(lamb)) == pytest.approx(lamb, rel=1e-13)


def test_quarterly_lambda_cuts_off_about_ten_years():
    assert quillane.hp_period(1600) == pytest.approx(39.70, abs=0.005)
    assert quillane.hp_period(quillane.hp_weight(40)) == pytest.approx(40.0, rel=1e-13)


@pytest.mark.parametrize("function", [quillane.hp_trend, quillane.hp_filter,
                                      quillane.hp_trend_one_sided])
def test_a_quarterly_index_without_lambda_names_the_rules_lambda(function):
    gdp = macrodata()["realgdp"]
    with pytest.raises(TypeError, match=r"frequency 'Q-DEC' \(4 observations a year\).*"
                                        r"gives lamb=1600; pass it"):
        function(gdp)
    with pytest.raises(TypeError, match="gives lamb=1600"):
        function(macrodata()[["realgdp", "realcons"]])


@pytest.mark.parametrize("frequency, lamb", [("MS", "129600"), ("W-SUN", "4.56976e\\+07"),
                                             ("YS", "6.25"), ("D", "1.10931e\\+11")])
def test_dated_indexes_of_other_frequencies_name_their_lambda(frequency, lamb):
    index = pd.date_range("2000-01-01", periods=60, freq=frequency)
    series = pd.Series(np.linspace(1.0, 2.0, 60), index=index)
    with pytest.raises(TypeError, match=f"gives lamb=({lamb})"):
        quillane.hp_trend(series)
    # The same dates without a stated frequency: inferred from them.
    with pytest.raises(TypeError, match=f"gives lamb=({lamb})"):
        quillane.hp_trend(pd.Series(series.values, index=pd.DatetimeIndex(list(index))))


def test_an_index_without_frequency_names_the_choice_only():
    with pytest.raises(TypeError, match=r"needs exactly one of lamb"):
        quillane.hp_trend(pd.Series([1.0, 2.0, 4.0, 3.0]))


def test_the_rules_lambda_on_macrodata_is_statsmodels_quarterly_filter():
    hpfilter = pytest.importorskip("statsmodels.tsa.filters.hp_filter").hpfilter
    gdp = macrodata()["realgdp"]
    lamb = quillane.ravn_uhlig_lambda(4)
    cycle, trend = quillane.hp_filter(gdp, lamb)
    expected_cycle, expected_trend = hpfilter(gdp, lamb)
    # The same system solved two ways (a banded sweep, a sparse LU): both accurate to about
    # cond * eps, far below 1e-9 at lambda 1600.
    np.testing.assert_allclose(trend, expected_trend, rtol=1e-9, atol=0)
    assert np.max(np.abs(cycle - expected_cycle) / np.abs(gdp)) <= 1e-9
    assert list(trend.index) == list(gdp.index)
    assert_same_bits(trend.to_numpy(), quillane.hp_trend(gdp.to_numpy(), 1600))
