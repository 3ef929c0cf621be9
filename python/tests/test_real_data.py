"""Real data as pandas users hold it: dates in the index, weeks without a value, columns read
by read_csv, nullable dtypes. Each form gives its result or a clear error."""

import io

import numpy as np
import pytest

import quillane
from support import assert_same_bits, co2_csv

pd = pytest.importorskip("pandas")

MONTHLY = 129600  # lambda for monthly data, near enough for a weekly sample's test


def co2_weekly():
    frame = pd.read_csv(co2_csv())
    return pd.Series(frame["co2"].to_numpy(), name="co2",
                     index=pd.to_datetime(frame["date"].astype(str), format="%Y%m%d"))


CO2 = co2_weekly()
EMPTY_WEEKS = CO2.isna().to_numpy()


def test_the_co2_sample_has_its_empty_weeks():
    assert len(CO2) == 2284 and EMPTY_WEEKS.sum() == 59
    assert CO2.index.freq is None and pd.infer_freq(CO2.index) == "W-SAT"


def test_empty_weeks_warn_under_the_default_and_are_bridged_under_omit():
    with pytest.warns(quillane.MissingValueWarning, match="x holds 59 missing values"):
        spread = quillane.hp_trend(CO2, lamb=MONTHLY)
    assert spread.isna().all()
    cycle, trend = quillane.hp_filter(CO2, lamb=MONTHLY, nan_policy="omit")
    for result, name in ((cycle, "co2_cycle"), (trend, "co2_trend")):
        assert result.index.equals(CO2.index) and result.name == name
    # the index is carried, not read: the bits are those of the bare values
    assert_same_bits(trend.to_numpy(),
                     quillane.hp_trend(CO2.to_numpy(), lamb=MONTHLY, nan_policy="omit"))
    assert np.isfinite(trend).all()
    assert (cycle.isna().to_numpy() == EMPTY_WEEKS).all()


def test_dropped_weeks_come_back_as_missing_values_with_asfreq():
    """A gap in the dates is not seen by the filter, which treats the values as evenly spaced;
    asfreq restores the dropped weeks as NaN, and omit then bridges them as before."""
    restored = CO2.dropna().asfreq("W-SAT")
    assert restored.index.equals(CO2.index.rename(restored.index.name))
    assert_same_bits(quillane.hp_trend(restored, lamb=MONTHLY, nan_policy="omit").to_numpy(),
                     quillane.hp_trend(CO2, lamb=MONTHLY, nan_policy="omit").to_numpy())


def test_a_frame_read_from_csv_is_filtered_column_by_column():
    frame = pd.read_csv(co2_csv(), index_col="date")
    result = quillane.hp_trend(frame, lamb=MONTHLY, nan_policy="omit")
    assert list(result.columns) == ["co2_trend"] and result.index.equals(frame.index)
    assert_same_bits(result["co2_trend"].to_numpy(),
                     quillane.hp_trend(CO2, lamb=MONTHLY, nan_policy="omit").to_numpy())


TEXT_CSV = "week,co2\n1,316.1\n2,317.3\n?,317.6\n4,?\n5,316.4\n6,316.9\n"
X_FLOAT = np.array([1.0, 2.0, 4.0, 3.0, 5.0, 4.5])

# (input, the float64 values it stands for, NaN where missing)
READABLE = [
    ("int64", pd.Series([1, 2, 4, 3, 5, 4]), [1, 2, 4, 3, 5, 4]),
    ("Int64 with pd.NA", pd.Series([1, 2, None, 3, 5, 4], dtype="Int64"),
     [1, 2, np.nan, 3, 5, 4]),
    ("Float64 with pd.NA", pd.Series([1, 2, None, 3, 5, 4.5], dtype="Float64"),
     [1, 2, np.nan, 3, 5, 4.5]),
    ("boolean with pd.NA", pd.Series([True, False, None, True, True, False], dtype="boolean"),
     [1, 0, np.nan, 1, 1, 0]),
    ("read_csv with na_values",
     pd.read_csv(io.StringIO(TEXT_CSV), na_values=["?"])["co2"],
     [316.1, 317.3, 317.6, np.nan, 316.4, 316.9]),
    ("list of Python ints", [1, 2, 4, 3, 5, 4], [1, 2, 4, 3, 5, 4]),
]


@pytest.mark.parametrize("values, expected", [r[1:] for r in READABLE],
                         ids=[r[0] for r in READABLE])
def test_numeric_forms_read_as_their_values_with_gaps_missing(values, expected):
    expected = np.array(expected, dtype=np.float64)
    result = np.asarray(quillane.hp_trend(values, period=6, nan_policy="omit"), dtype=np.float64)
    assert_same_bits(result, quillane.hp_trend(expected, period=6, nan_policy="omit"))


TEXT_COLUMN = pd.read_csv(io.StringIO(TEXT_CSV))
DATED = pd.DataFrame({"co2": X_FLOAT, "day": pd.date_range("2001-01-06", periods=6, freq="W")})

# (call, exception, message pattern)
REFUSED = [
    (lambda: quillane.hp_trend(TEXT_COLUMN["co2"], period=6), TypeError,
     r"x\[3\] is '\?' \(str\), not a real number; pandas.to_numeric\(\.\.\., "
     r"errors='coerce'\) converts text"),
    (lambda: quillane.hp_trend(TEXT_COLUMN.set_index("week")["co2"], period=6), TypeError,
     r"x\[3\] \(label '4'\) is '\?'"),
    (lambda: quillane.hp_trend(TEXT_COLUMN, period=6), TypeError,
     r"x\['week'\]\[2\] is '\?' \(str\), not a real number; pass the numeric columns only "
     r"\(x.select_dtypes\('number'\)\)"),
    (lambda: quillane.hp_trend(DATED, period=6), TypeError,
     r"x\['day'\] must hold real numbers, got dtype datetime64\[ns\]; pass the numeric "
     r"columns only .*, or make this one the index"),
    (lambda: quillane.hp_trend(pd.Series(["1", "2"], dtype="string"), period=6), TypeError,
     "x must hold real numbers, got dtype string; pandas.to_numeric"),
    (lambda: quillane.harmonic_model(DATED[["co2"]], 1), ValueError,
     r"x must be one series, got a DataFrame of 1 columns: pass one of them, x\[column\]"),
    (lambda: quillane.hp_trend(pd.Series([], dtype=float), period=6), ValueError,
     "x must have at least 2 values, got 0"),
    (lambda: quillane.hp_filter(pd.Series([316.1]), lamb=1600), ValueError,
     "x must have at least 2 values, got 1"),
    (lambda: quillane.hp_trend(pd.DataFrame({"co2": [316.1]}), period=6), ValueError,
     "x must have at least 2 values, got 1"),
]


@pytest.mark.parametrize("call, exception, message", REFUSED, ids=[r[2] for r in REFUSED])
def test_forms_that_hold_no_series_of_real_numbers_are_refused_clearly(call, exception,
                                                                        message):
    with pytest.raises(exception, match=message):
        call()
