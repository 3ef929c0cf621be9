"""Dask arrays, DataFrames and xarray objects in, the same lazy or labelled type out, bit for
bit the in-memory call; run on Dask's threads in this process (test_dask.py runs the cases on
worker processes)."""

import subprocess
import sys
import warnings

import numpy as np
import pytest

import quillane
from lazy_cases import CASES, FORECASTS, GAPPED, K, N, PANEL, in_memory, leaves
from support import assert_same_bits

da = pytest.importorskip("dask.array")
import dask  # noqa: E402

pd = pytest.importorskip("pandas")
dd = pytest.importorskip("dask.dataframe")


def computed(result):
    return [np.asarray(leaf) for leaf in dask.compute(*leaves(result))]


# Blocks of 5 series with the time axis split in 3: every layout the adapter meets.
LAYOUTS = {
    "columns": lambda p: (da.from_array(p, chunks=(80, 5)), {}, lambda r: r),
    "rows": lambda p: (da.from_array(np.ascontiguousarray(p.T), chunks=(5, 80)), {"axis": 1},
                       lambda r: r.T),
    "one series": lambda p: (da.from_array(p[:, 4], chunks=50), {}, lambda r: r[:, np.newaxis]),
}


@pytest.mark.parametrize("case", CASES, ids=CASES.keys())
@pytest.mark.parametrize("layout", LAYOUTS, ids=LAYOUTS.keys())
def test_dask_arrays_give_lazy_arrays_with_the_in_memory_bits(case, layout):
    function, kind, data = CASES[case]
    lazy, keywords, as_columns = LAYOUTS[layout](data)
    if kind == "series" and keywords:
        lazy, keywords, as_columns = lazy.T, {}, lambda r: r
    result = function(lazy, **keywords)
    assert all(isinstance(leaf, da.Array) for leaf in leaves(result))
    expected = in_memory(function, kind, data if layout != "one series" else data[:, 4:5])
    got = computed(result)
    assert len(got) == len(expected)
    for leaf, answer in zip(got, expected):
        assert_same_bits(as_columns(leaf), answer)


FRAME = pd.DataFrame(GAPPED, index=pd.date_range("2001-01-01", periods=N, freq="D"),
                     columns=[f"s{k}" for k in range(K)])


def pandas_answer(function, kind, frame):
    """The in-memory pandas answer: the frame's call, or each column's Series side by side."""
    if kind == "panel":
        return leaves(function(frame))
    columns = [leaves(function(frame[c])) for c in frame.columns]
    return [pd.concat([c[j] for c in columns], axis=1) for j in range(len(columns[0]))]


@pytest.mark.parametrize("case", CASES, ids=CASES.keys())
def test_dask_data_frames_give_data_frames_on_the_same_index_and_partitions(case):
    function, kind, _ = CASES[case]
    lazy = dd.from_pandas(FRAME, npartitions=4)
    if case in FORECASTS:
        with pytest.raises(ValueError, match=r"\d+ values for series of 240 \(horizon=\), "
                           r"which have no place on the frame's index .* "
                           r"frame\.to_dask_array\(lengths=True\)"):
            function(lazy)
        return
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", quillane.MissingValueWarning)
        result = leaves(function(lazy))
        expected = pandas_answer(function, kind, FRAME)
        got = dask.compute(*result)
    for leaf, frame, answer in zip(result, got, expected):
        assert isinstance(leaf, dd.DataFrame) and leaf.npartitions == lazy.npartitions
        assert list(frame.columns) == list(answer.columns)
        assert frame.index.equals(FRAME.index)
        assert_same_bits(frame.to_numpy(), answer.to_numpy())


def test_dask_series_and_frame_rows():
    lazy = dd.from_pandas(FRAME["s3"], npartitions=3)
    result = quillane.hp_trend(lazy, period=40, nan_policy="omit")
    assert isinstance(result, dd.Series)
    expected = quillane.hp_trend(FRAME["s3"], period=40, nan_policy="omit")
    assert result.compute().name == expected.name == "s3_trend"
    assert_same_bits(result.compute().to_numpy(), expected.to_numpy())
    rows = FRAME.T
    lazy_rows = dd.from_pandas(rows, npartitions=5, sort=False)
    cycle, trend = quillane.hp_filter(lazy_rows, lamb=100, axis=1, nan_policy="omit")
    answer = quillane.hp_filter(rows, lamb=100, axis=1, nan_policy="omit")
    for lazy_part, part in zip((cycle, trend), answer):
        frame = lazy_part.compute()
        assert list(frame.index) == list(part.index) and frame.columns.equals(part.columns)
        assert_same_bits(frame.to_numpy(), part.to_numpy())


def test_only_the_time_axis_is_rechunked_and_the_series_blocks_map_as_they_are():
    lazy = da.from_array(PANEL, chunks=(60, (3, 7, 13)))
    result = quillane.hp_trend(lazy, period=40)
    assert result.chunks == ((N,), (3, 7, 13))
    whole = da.from_array(PANEL, chunks=(N, 5))
    assert quillane.hp_trend(whole, period=40).chunks == whole.chunks


@pytest.mark.parametrize("rows, kept", [(60, True), (29, False)])
def test_a_rolling_trend_copies_in_the_window_before_each_block_rather_than_rechunking(
        rows, kept):
    """Value i depends on the window ending at i alone: blocks of at least a window keep their
    place along time, each extended by the window's 29 values before it; shorter blocks are
    rechunked whole."""
    lazy = da.from_array(GAPPED, chunks=(rows, 5))
    for policy in ("omit", "propagate"):
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", quillane.MissingValueWarning)
            result = quillane.hp_trend_rolling(lazy, period=40, window=30, nan_policy=policy)
            expected = quillane.hp_trend_rolling(GAPPED, period=40, window=30, nan_policy=policy)
            assert result.chunks == (lazy.chunks if kept else ((N,), lazy.chunks[1]))
            assert_same_bits(result.compute(), expected)
    frame = dd.from_pandas(FRAME, npartitions=N // rows)
    rolled = quillane.hp_trend_rolling(frame, period=40, window=30, nan_policy="omit")
    assert_same_bits(rolled.compute().to_numpy(), quillane.hp_trend_rolling(
        FRAME, period=40, window=30, nan_policy="omit").to_numpy())
    assert rolled.npartitions == frame.npartitions


ROLLING_INDICATORS = {
    "channel": lambda x, **k: quillane.regression_channel(x, 30, 1, (1, 2), **k),
    "bands": lambda x, **k: quillane.sigma_bands(x, x * 0.5, (2,), window=30, **k),
    "mean bands": lambda x, **k: quillane.sigma_bands(x, None, (1, 2), window=30, **k),
}


@pytest.mark.parametrize("rows, kept", [(60, True), (30, True), (29, False)])
@pytest.mark.parametrize("name", ROLLING_INDICATORS)
def test_rolling_indicators_copy_in_the_window_before_each_block_for_all_their_results(
        name, rows, kept):
    """Every result of one call (line, slope, sigma, each band) shares the blocks: a block of
    at least the window (30) keeps its place along time, extended by the 29 values before it;
    a shorter one is rechunked whole. A missing value spoils the windows that hold it, across
    a block's edge as within it."""
    function = ROLLING_INDICATORS[name]
    gapped = GAPPED.copy()
    gapped[rows - 1, 0] = gapped[rows, 1] = np.nan  # on both sides of the first edge
    lazy = da.from_array(gapped, chunks=(rows, 5))
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", quillane.MissingValueWarning)
        result = leaves(function(lazy))
        expected = leaves(function(gapped))
        got = dask.compute(*result)
    assert len(result) == len(expected)
    for leaf, values, answer in zip(result, got, expected):
        assert leaf.chunks == (lazy.chunks if kept else ((N,), lazy.chunks[1]))
        assert_same_bits(values, answer)


def test_a_forecast_of_a_lazy_panel_is_horizon_values_longer_on_the_same_series_blocks():
    lazy = da.from_array(PANEL, chunks=(100, (3, 7, 13)))
    result = quillane.harmonic_model(lazy, 2, method="ml", horizon=12)
    assert result.chunks == ((N + 12,), (3, 7, 13))
    series = quillane.harmonic_model(da.from_array(PANEL[:, 7], chunks=50), 2, method="ml",
                                     horizon=12)
    assert series.shape == (N + 12,)
    answer = quillane.harmonic_model(PANEL[:, 7], 2, method="ml", horizon=12)
    assert_same_bits(series.compute(), answer)
    assert_same_bits(result.compute()[:, 7], answer)
    iterated = quillane.harmonic_model(lazy, 1, horizon=5)
    assert_same_bits(iterated.compute()[:, 20], quillane.harmonic_model(PANEL[:, 20], 1,
                                                                       horizon=5))


def test_streams_are_state_of_one_series_and_take_lazy_values_computed():
    """A stream is not a panel function: update_many reads its values in this process (a
    dask array is computed), and it gives what it gives for the numpy values."""
    lazy = da.from_array(PANEL[:, 2], chunks=50)
    for make in (lambda: quillane.OneSidedTrendStream(period=12),
                 lambda: quillane.RollingTrendStream(period=12, window=20),
                 lambda: quillane.BandsStream(20, (1, 2), mean=True),
                 lambda: quillane.ChannelStream(20, 2, (1,))):
        from_lazy, from_numpy = make(), make()
        got, expected = (leaves(from_lazy.update_many(lazy)),
                         leaves(from_numpy.update_many(PANEL[:, 2])))
        assert len(got) == len(expected)
        for leaf, answer in zip(got, expected):
            assert_same_bits(np.asarray(leaf), np.asarray(answer))
        assert from_lazy.count == N


def test_a_windows_trend_of_one_lazy_series():
    lazy = da.from_array(PANEL[:, 0], chunks=100)
    result = quillane.hp_trend_windows(lazy, period=6, window=50)
    assert isinstance(result, da.Array) and result.shape == (N - 49, 50)
    assert_same_bits(result.compute(), quillane.hp_trend_windows(PANEL[:, 0], period=6, window=50))


@pytest.mark.parametrize("call, exception, message", [
    (lambda x: quillane.hp_trend(x, period=1), ValueError, "period"),
    (lambda x: quillane.hp_trend_rolling(x, period=40, window=N + 1), ValueError, "window"),
    (lambda x: quillane.hp_trend_windows(x, period=6, window=50), ValueError, "of a panel is refused"),
    (lambda x: quillane.harmonic_model(x[:, 0], 1, components=True), ValueError,
     "components=True gives one table per series"),
    (lambda x: quillane.hp_trend(x, period=40, axis=2), ValueError, "axis must be 0 or 1"),
    (lambda x: quillane.hp_trend(x, period=40, dim="time"), TypeError, "dim= names the time"),
    (lambda x: quillane.sigma_bands(x, x[:-1], (1, 2)), ValueError, "shape of x"),
    (lambda x: quillane.sigma_bands(x, None, (1, 2)), TypeError, "centre=None only with window="),
    (lambda x: quillane.sigma_bands(x, x, (1, 2), window=N + 1), ValueError, "window"),
    (lambda x: quillane.regression_channel(x, 3, degree=2, nan_policy="omit"), ValueError,
     "omit"),
    (lambda x: quillane.regression_channel(x, 2, degree=2), ValueError, "window"),
    (lambda x: quillane.harmonic_model(x, 2, method="ml", horizon=-1), ValueError, "horizon"),
])
def test_refusals_come_when_the_graph_is_built(call, exception, message):
    with pytest.raises(exception, match=message):
        call(da.from_array(PANEL, chunks=(N, 5)))


def test_chunks_of_unknown_size_are_refused_with_the_way_out():
    values = dd.from_pandas(FRAME, npartitions=3).values
    with pytest.raises(ValueError, match=r"unknown size .* x\.compute_chunk_sizes\(\)"):
        quillane.hp_trend(values, period=40)
    assert_same_bits(quillane.hp_trend(values.compute_chunk_sizes(), period=40, nan_policy="omit")
                     .compute(), quillane.hp_trend(GAPPED, period=40, nan_policy="omit"))


def test_a_value_refusal_names_the_block_and_its_series():
    gapped = PANEL.copy()
    gapped[100, 9] = np.nan
    with pytest.raises(ValueError, match=r"block \(0, 1\) of x \(its series 5 to 9\): "
                                         r"x\[100, 4\] is not finite"):
        quillane.hp_trend(da.from_array(gapped, chunks=(N, 5)), period=40, nan_policy="raise").compute()


@pytest.mark.parametrize("function", [
    lambda x: quillane.regression_channel(x, 30, nan_policy="raise"),
    lambda x: quillane.sigma_bands(x, None, (1,), window=30, nan_policy="raise"),
    lambda x: quillane.hp_trend_rolling(x, period=40, window=30, nan_policy="raise"),
])
def test_a_value_refusal_in_a_block_extended_by_the_window_before_it_says_so(function):
    """x[100, 9] lies in block (1, 1), which starts at 80 and holds the 29 values before it
    too: position 49 of what the function read."""
    gapped = PANEL.copy()
    gapped[100, 9] = np.nan
    with pytest.raises(ValueError, match=r"block \(1, 1\) of x \(its series 5 to 9, positions "
                                         r"counted from the 29 values before it\): "
                                         r"x\[49, 4\] is not finite"):
        dask.compute(*leaves(function(da.from_array(gapped, chunks=(80, 5)))))


def test_warnings_come_once_per_call_not_once_per_block():
    lazy = da.from_array(GAPPED, chunks=(N, 2))  # gaps in three blocks
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        result = quillane.hp_trend(lazy, period=2**20)  # conditioning: warned once, when built
        assert [w.category for w in caught] == [quillane.ConditioningWarning]
        result.compute(scheduler="threads")
    missing = [w for w in caught if w.category is quillane.MissingValueWarning]
    assert [w.category for w in caught].count(quillane.ConditioningWarning) == 1
    assert len(missing) == 1
    assert "of x (its series" in str(missing[0].message)
    assert "other blocks of this call are not reported" in str(missing[0].message)


def test_importing_the_package_imports_neither_dask_nor_xarray():
    probe = ("import sys, quillane; quillane.hp_trend([1.0, 2.0, 3.0], period=6); "
             "print(sorted(m for m in ('dask', 'xarray', 'distributed') if m in sys.modules))")
    shown = subprocess.run([sys.executable, "-c", probe], check=True, capture_output=True,
                           text=True).stdout.strip()
    assert shown == "[]"


xr = pytest.importorskip("xarray")

CUBE = np.stack([GAPPED[:, :6], GAPPED[:, 6:12], GAPPED[:, 12:18]])  # (site, time, depth)
ARRAY = xr.DataArray(CUBE, dims=("site", "time", "depth"), name="level",
                     coords={"time": pd.date_range("2001-01-01", periods=N, freq="D"),
                             "site": ["a", "b", "c"]}, attrs={"units": "m"})


def cube_answer(function, kind, cube):
    """The in-memory answer on the cube's series, laid out as the cube."""
    panel = np.moveaxis(cube, 1, 0).reshape(N, -1)
    return [np.moveaxis(leaf.reshape(N, *cube.shape[::2]), 0, 1)
            for leaf in in_memory(function, kind, panel)]


@pytest.mark.parametrize("case", CASES, ids=CASES.keys())
@pytest.mark.parametrize("backing", ["numpy", "dask"])
def test_data_arrays_keep_dims_coords_name_and_attributes(case, backing):
    function, kind, _ = CASES[case]
    array = ARRAY.chunk({"site": 1, "time": 100}) if backing == "dask" else ARRAY
    if case in FORECASTS:
        with pytest.raises(ValueError, match=r"\d+ values for series of 240 along 'time' "
                                             r"\(horizon=\), which have no coordinates on x: "
                                             r"pass x\.data"):
            function(array, dim="time")
        return
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", quillane.MissingValueWarning)
        result = leaves(function(array, dim="time"))
        expected = cube_answer(function, kind, CUBE)
        for leaf, answer in zip(result, expected):
            assert leaf.dims == ARRAY.dims and leaf.attrs == ARRAY.attrs
            assert leaf.coords.to_dataset().identical(ARRAY.coords.to_dataset())
            assert leaf.name.startswith("level_")
            assert (backing == "dask") == isinstance(leaf.data, da.Array)
            assert_same_bits(leaf.values, answer)
    single = leaves(function(ARRAY.isel(site=0, depth=0)))
    alone = leaves(function(pd.Series(CUBE[0, :, 0], name="level")))
    assert [leaf.name for leaf in single] == [leaf.name for leaf in alone]


def test_a_datasets_variables_in_one_call():
    dataset = xr.Dataset({"level": ARRAY, "flow": 2 * ARRAY.chunk({"depth": 2}),
                          "area": ("site", [1.0, 2.0, 3.0])}, attrs={"source": "test"})
    cycle, trend = quillane.hp_filter(dataset, lamb=100, dim="time", nan_policy="omit")
    assert set(trend.data_vars) == {"level_trend", "flow_trend"}
    assert set(cycle.data_vars) == {"level_cycle", "flow_cycle"}
    assert trend.attrs == dataset.attrs
    assert isinstance(trend["flow_trend"].data, da.Array)
    assert_same_bits(trend["flow_trend"].values, quillane.hp_trend(
        2 * ARRAY, lamb=100, dim="time", nan_policy="omit").values)


def test_a_channel_keeps_its_fields_for_a_dataset_and_a_dask_series():
    """The result's named tuple holds one lazy or labelled object per field and band."""
    dataset = xr.Dataset({"level": ARRAY, "flow": 2 * ARRAY}).chunk({"time": 60})
    channel = quillane.regression_channel(dataset, 30, 2, (1, 0, 2), dim="time")
    assert isinstance(channel, quillane.Channel) and len(channel.bands) == 2
    assert set(channel.slope.data_vars) == {"level_slope", "flow_slope"}
    assert set(channel.bands[1][0].data_vars) == {"level_upper3", "flow_upper3"}
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", quillane.MissingValueWarning)
        answer = quillane.regression_channel(2 * ARRAY, 30, 2, (1, 0, 2), dim="time")
        assert_same_bits(channel.bands[1][0]["flow_upper3"].values, answer.bands[1][0].values)
        series = FRAME["s9"]
        lazy = quillane.regression_channel(dd.from_pandas(series, npartitions=4), 30, 1, (2,))
        expected = quillane.regression_channel(series, 30, 1, (2,))
        for leaf, in_memory_leaf in zip(leaves(lazy), leaves(expected)):
            assert isinstance(leaf, dd.Series) and leaf.npartitions == 4
            computed_leaf = leaf.compute()
            assert computed_leaf.name == in_memory_leaf.name
            assert_same_bits(computed_leaf.to_numpy(), in_memory_leaf.to_numpy())


@pytest.mark.parametrize("call, exception, message", [
    (lambda a: quillane.hp_trend(a, period=40), TypeError, "pass dim="),
    (lambda a: quillane.hp_trend(a, period=40, dim="depth2"), ValueError, "is not a dimension"),
    (lambda a: quillane.hp_trend(a.to_dataset(), period=40), TypeError, "pass dim="),
    (lambda a: quillane.hp_trend(a.to_dataset(), period=40, dim="day"), ValueError, "no variable"),
    (lambda a: quillane.hp_trend_windows(a, period=6, window=5, dim="time"), ValueError,
     "no result shaped like its series"),
])
def test_xarray_refusals(call, exception, message):
    with pytest.raises(exception, match=message):
        call(ARRAY)
