"""harmonic_model's forecast, refined fit, gaps and reference phases."""

import warnings

import numpy as np
import pytest

import quillane
from support import assert_same_bits, co2_csv, seasonal

pd = pytest.importorskip("pandas")


def formula(table, k):
    """The documented model at indices k from the components table and its mean (numpy's
    sine and cosine, so to rounding, not to the bit)."""
    value = np.full(len(k), table.attrs["mean"])
    for _, row in table.iterrows():
        value = value + (row.offset + row.cos_amplitude * np.cos(k * row.frequency)
                         + row.sin_amplitude * np.sin(k * row.frequency))
    return value


@pytest.mark.parametrize("method", ["iteration", "ml"])
def test_forecast_continues_the_model_of_the_components(method):
    x = seasonal(300, 4)
    model, table = quillane.harmonic_model(x, 2, method=method, components=True)
    extended = quillane.harmonic_model(x, 2, method=method, horizon=40)
    assert extended.shape == (340,)
    assert_same_bits(extended[:300], model)
    if method == "iteration":
        assert_same_bits(model, quillane.harmonic_model(x, 2))
    # 1e-12: numpy's sine and cosine against the C library's, on values of about 6.
    np.testing.assert_allclose(extended, formula(table, np.arange(340.0)), rtol=0, atol=1e-12)


def test_refined_fit_recovers_two_close_tones_the_iteration_merges():
    n = 128
    k = np.arange(n)
    rng = np.random.default_rng(3)
    truth = np.array([1.0, 1.0 + np.pi / n])
    x = np.cos(truth[0] * k) + np.cos(truth[1] * k + 1.0) + 0.07 * rng.standard_normal(n)
    _, table = quillane.harmonic_model(x, 2, method="ml", components=True)
    found = np.sort(table["frequency"].to_numpy())
    # The Cramer-Rao spread at 20 dB and N = 128 is about 4e-4 rad; half a bin is 0.0245.
    np.testing.assert_allclose(found, truth, atol=5e-3)
    assert (table["offset"] == 0).all()


@pytest.mark.parametrize("index, expected", [
    (pd.RangeIndex(1700, 1710), pd.RangeIndex(1710, 1713)),
    (pd.Index(np.arange(0, 20, 2)), pd.Index([20, 22, 24])),
    (pd.date_range("2020-01-04", periods=10, freq="W-SAT"),
     pd.date_range("2020-03-14", periods=3, freq="W-SAT")),
    (pd.DatetimeIndex(pd.date_range("2020-01-01", periods=10, freq="MS").to_list()),
     pd.date_range("2020-11-01", periods=3, freq="MS")),
    (pd.period_range("1990", periods=10, freq="Y"), pd.period_range("2000", periods=3, freq="Y")),
])
def test_forecast_index_extends_by_the_index_step(index, expected):
    x = pd.Series(seasonal(10, 1), index=index, name="y")
    result = quillane.harmonic_model(x, 1, horizon=3)
    assert result.name == "y_model"
    assert result.index[:10].equals(index)
    assert list(result.index[10:]) == list(expected)


@pytest.mark.parametrize("index, message", [
    (pd.Index([0, 1, 3, 4, 5, 6, 7, 8, 9, 10]), "constant step"),
    (pd.Index(list("abcdefghij")), "cannot be extended"),
    (pd.date_range("2020-01-04", periods=11, freq="W-SAT").delete(4), "asfreq"),
])
def test_forecast_refuses_an_index_it_cannot_extend(index, message):
    x = pd.Series(seasonal(10, 1), index=index)
    with pytest.raises(ValueError, match=message):
        quillane.harmonic_model(x, 1, horizon=3)


def co2():
    frame = pd.read_csv(co2_csv(), index_col=0, parse_dates=True)
    return frame.iloc[:, 0].asfreq("W-SAT")


def test_dropped_rows_of_a_dated_index_are_named_with_the_fix():
    gappy = co2().dropna()
    with pytest.warns(quillane.QuillaneWarning, match=r"misses 59 of its .*asfreq\('W-SAT'\)"):
        quillane.harmonic_model(gappy, 1)
    with warnings.catch_warnings():
        warnings.simplefilter("error", quillane.QuillaneWarning)
        quillane.harmonic_model(co2().fillna(0.0), 1)


def test_ml_omits_gaps_and_fits_the_present_samples():
    n = 400
    k = np.arange(n, dtype=float)
    x = 2.0 + np.cos(0.2 * k - 0.5) + 0.01 * np.random.default_rng(5).standard_normal(n)
    gappy = x.copy()
    gappy[50:90] = np.nan
    gappy[::13] = np.nan
    model, table = quillane.harmonic_model(gappy, 1, method="ml", nan_policy="omit",
                                           components=True)
    assert np.isfinite(model).all()  # written at the gaps too
    assert abs(table["frequency"].iloc[0] - 0.2) < 1e-4
    assert abs(table.attrs["mean"] - 2.0) < 1e-2
    with pytest.raises(ValueError, match="method='ml'"):
        quillane.harmonic_model(gappy, 1, nan_policy="omit")
    with pytest.raises(ValueError, match="needs at least 4"):
        quillane.harmonic_model([1.0, np.nan, 2.0, np.nan, 3.0], 1, method="ml",
                                nan_policy="omit")


def test_co2_with_gaps_omitted_finds_the_year():
    x = co2()
    trend = quillane.poly_fit(x.interpolate(), 2)
    _, table = quillane.harmonic_model(x - trend, 1, method="ml", nan_policy="omit",
                                       components=True)
    assert table["period"].iloc[0] == pytest.approx(52.18, abs=0.05)


def test_reference_phase_and_next_peak():
    k = np.arange(200, dtype=float)
    x = pd.Series(1.0 + 3.0 * np.cos(2 * np.pi * (k - 7.0) / 25.0),
                  index=pd.RangeIndex(1900, 2100))
    _, table = quillane.harmonic_model(x, 1, method="ml", components=True, reference=1950)
    row = table.iloc[0]
    # A maximum at k = 7 + 25 m: from position 50 the next one is at 57.
    assert row.next_peak == pytest.approx(7.0, abs=1e-6)
    assert row.reference_phase == pytest.approx(2 * np.pi * 7.0 / 25.0, abs=1e-6)
    with pytest.raises(ValueError, match="not a label"):
        quillane.harmonic_model(x, 1, components=True, reference=1850)


def test_refined_fits_too_large_to_finish_are_refused_before_the_call():
    # Within the iteration's limit on passes, beyond what the refinement's normal equations take.
    with pytest.raises(ValueError, match=r"method='ml' with 400 harmonics over 60000 values"):
        quillane.harmonic_model(np.zeros(60_000), 400, method="ml")
    with pytest.raises(ValueError, match="horizon must be"):
        quillane.harmonic_model(np.zeros(10), 1, horizon=-1)
    with pytest.raises(ValueError, match="method must be"):
        quillane.harmonic_model(np.zeros(10), 1, method="fast")
