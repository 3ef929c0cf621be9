"""Panels of series in one call: a DataFrame's columns (or rows), a 2-d array along `axis`,
split over `workers` threads; every series bit for bit what the function gives for it alone."""

import numpy as np
import pytest

import quillane
from support import assert_same_bits, gdp, random_walk

# 19 series: not a whole number of SIMD lane groups, so the last group is partial.
N, K = 300, 19
PANEL = np.column_stack([random_walk(N, seed=k) for k in range(K)])  # (N, K), series in columns
# Enough values (about 1.2 million) for every worker count below to start its threads.
LARGE = np.column_stack([random_walk(16384, seed=k) for k in range(75)])

FUNCTIONS = {
    "trend": lambda x, **k: quillane.hp_trend(x, period=40, **k),
    "cycle": lambda x, **k: quillane.hp_filter(x, lamb=1600, **k)[0],
    "one_sided_trend": lambda x, **k: quillane.hp_trend_one_sided(x, period=12, **k),
    "rolling_trend": lambda x, **k: quillane.hp_trend_rolling(x, period=40, window=60, **k),
}


@pytest.mark.parametrize("function", FUNCTIONS.values(), ids=FUNCTIONS.keys())
@pytest.mark.parametrize("layout", ["columns, C order", "columns, F order", "rows (axis=1)"])
def test_each_series_of_an_array_is_the_function_of_that_series(function, layout):
    alone = np.column_stack([function(PANEL[:, k]) for k in range(K)])
    if layout == "columns, C order":
        result = function(np.ascontiguousarray(PANEL))
    elif layout == "columns, F order":
        result = function(np.asfortranarray(PANEL))
    else:
        result = function(np.ascontiguousarray(PANEL.T), axis=1).T
    assert_same_bits(result, alone)


@pytest.mark.parametrize("workers", [None, 1, 2, 3, 7, -1, -2])
def test_the_number_of_workers_never_changes_a_bit(workers):
    one = quillane.hp_trend(LARGE, lamb=1600)
    assert_same_bits(quillane.hp_trend(LARGE, lamb=1600, workers=workers), one)
    assert_same_bits(quillane.hp_trend_one_sided(LARGE, period=40, workers=workers),
                     quillane.hp_trend_one_sided(LARGE, period=40))
    assert_same_bits(quillane.hp_trend_rolling(PANEL, period=40, window=60, workers=workers),
                     quillane.hp_trend_rolling(PANEL, period=40, window=60))


@pytest.mark.parametrize("workers, exception, message", [
    (0, ValueError, "workers must not be 0"),
    (-10**6, ValueError, "asks for fewer than one"),
    (2.0, TypeError, "workers must be an integer"),
])
def test_workers_outside_the_contract(workers, exception, message):
    with pytest.raises(exception, match=message):
        quillane.hp_trend(PANEL, period=40, workers=workers)


@pytest.mark.parametrize("axis, message", [(2, "axis must be 0 or 1"),
                                           ("0", "axis must be an integer")])
def test_axis_outside_the_contract(axis, message):
    with pytest.raises((ValueError, TypeError), match=message):
        quillane.hp_trend(PANEL, period=40, axis=axis)


def test_three_dimensions_are_refused():
    with pytest.raises(ValueError, match="x must be one- or two-dimensional, got 3"):
        quillane.hp_trend(PANEL.reshape(N, K, 1), period=40)


pd = pytest.importorskip("pandas")

FRAME = pd.DataFrame(PANEL, index=pd.date_range("2000-01-01", periods=N, freq="D"),
                     columns=[f"s{k}" for k in range(K)])


@pytest.mark.parametrize("suffix, function", FUNCTIONS.items(), ids=FUNCTIONS.keys())
def test_a_data_frame_gives_a_data_frame_column_by_column(suffix, function):
    result = function(FRAME)
    assert isinstance(result, pd.DataFrame)
    assert result.index.equals(FRAME.index)
    assert list(result.columns) == [f"s{k}_{suffix}" for k in range(K)]
    for k, column in enumerate(FRAME.columns):
        alone = function(FRAME[column])
        assert alone.name == result.columns[k]
        assert_same_bits(result.iloc[:, k].to_numpy(), alone.to_numpy())


def test_a_data_frames_rows_with_axis_1():
    result = quillane.hp_trend(FRAME.T, period=40, axis=1)
    assert list(result.index) == [f"s{k}_trend" for k in range(K)]
    assert result.columns.equals(FRAME.index)
    assert_same_bits(result.to_numpy(), quillane.hp_trend(FRAME, period=40).to_numpy().T)


def test_mixed_column_dtypes_are_read_as_numbers():
    frame = pd.DataFrame({"a": np.arange(10) ** 2, "b": np.linspace(0, 1, 10),
                          "c": np.arange(10) % 2 == 0})
    result = quillane.hp_trend(frame, period=6)
    for column in frame.columns:
        assert_same_bits(result[f"{column}_trend"].to_numpy(),
                         quillane.hp_trend(frame[column].to_numpy(dtype=float), period=6))


def test_a_text_column_is_refused_by_name():
    with pytest.raises(TypeError, match=r"x\['b'\]\[0\] is 'x' \(str\), not a real number; "
                                        r"pass the numeric columns only"):
        quillane.hp_trend(pd.DataFrame({"a": [1.0, 2.0, 3.0], "b": ["x", "y", "z"]}), period=6)


def test_an_unbalanced_panel_keeps_each_series_inside_its_span():
    # A column that starts 20 quarters late and ends 3 early: no straight line is drawn where
    # it has no data; over its span its trend is the plain trend of that stretch, bit for bit
    # (it has no interior gap), and the other column is untouched by its gaps.
    pd = pytest.importorskip("pandas")
    values = gdp()
    late = values.copy()
    late[:20] = np.nan
    late[-3:] = np.nan
    frame = pd.DataFrame({"early": values, "late": late},
                         index=pd.period_range("1959Q1", periods=len(values), freq="Q"))
    span = slice(20, len(values) - 3)
    cycle, trend = quillane.hp_filter(frame, 1600, nan_policy="omit")
    assert trend["late_trend"].iloc[:20].isna().all() and trend["late_trend"].iloc[-3:].isna().all()
    assert cycle["late_cycle"].iloc[:20].isna().all() and cycle["late_cycle"].iloc[-3:].isna().all()
    assert_same_bits(trend["late_trend"].to_numpy()[span], quillane.hp_trend(values[span], 1600))
    assert_same_bits(trend["early_trend"].to_numpy(), quillane.hp_trend(values, 1600))
    one_sided = quillane.hp_trend_one_sided(frame, 1600, nan_policy="omit")["late_one_sided_trend"]
    assert one_sided.iloc[:20].isna().all() and one_sided.iloc[-3:].isna().all()
    assert_same_bits(one_sided.to_numpy()[span], quillane.hp_trend_one_sided(values[span], 1600))
    rolling = quillane.hp_trend_rolling(frame, 1600, window=12,
                                        nan_policy="omit")["late_rolling_trend"].to_numpy()
    # Windows ending inside the first 11 quarters of the span hold its start and the gap
    # before it: solved over their own span; from the twelfth on, plain windows.
    assert np.isnan(rolling[:21]).all() and np.isnan(rolling[-3:]).all()
    assert_same_bits(rolling[31:-3], quillane.hp_trend_rolling(values[span], 1600, window=12)[11:])


# Series stored as runs of values, in panels large enough to be solved a lane group at a time:
# 1000 series (not a whole number of lane groups) of an odd length, so that every other run
# starts off a 16-byte boundary; about 2 million values, enough for 15 threads. 9001 values:
# past the group size kept in cache on 32-lane processors, within it on 16-lane ones.
RUNS = np.stack([random_walk(2001, seed=k) for k in range(1000)])
LONG_RUNS = np.stack([random_walk(9001, seed=k) for k in range(64)])


@pytest.mark.parametrize("layout", [
    "rows, C order", "columns, F order", "rows of a wider array", "rows reversed",
    "long rows, C order"])
def test_panels_of_runs_on_any_number_of_workers_are_each_series_alone(layout):
    panel = LONG_RUNS if layout.startswith("long") else RUNS
    if layout == "rows of a wider array":
        wide = np.zeros((panel.shape[0], panel.shape[1] + 5))
        wide[:, :panel.shape[1]] = panel
        panel = wide[:, :panel.shape[1]]
    elif layout == "rows reversed":
        panel = panel[::-1]
    alone = np.stack([quillane.hp_trend(series, lamb=1600) for series in panel])
    for workers in (1, 2, 7, 15):
        if layout == "columns, F order":
            got = quillane.hp_trend(np.asfortranarray(panel.T), lamb=1600, workers=workers).T
        else:
            got = quillane.hp_trend(panel, lamb=1600, axis=1, workers=workers)
        assert_same_bits(got, alone)
