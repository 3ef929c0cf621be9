"""Many series on a Dask cluster of worker processes, checked against the in-process calls."""

import importlib.util
import logging
import os
import time
import warnings

import numpy as np
import pytest

import quillane
from lazy_cases import CASES, GAPPED, leaves
from support import EXAMPLES, SOURCE_ROOT, assert_same_bits

da = pytest.importorskip("dask.array")
distributed = pytest.importorskip("distributed")
pytestmark = pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")


def load_example():
    found = importlib.util.spec_from_file_location(
        "many_series_dask", EXAMPLES / "many_series_dask.py")
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


example = load_example()


@pytest.fixture(scope="module")
def client():
    cluster = example.local_cluster(workers=2)
    try:
        with distributed.Client(cluster, timeout=example.TIMEOUT) as connected:
            yield connected
    finally:
        cluster.close(timeout=example.TIMEOUT)


def test_workers_are_other_processes_that_import_the_built_package(client):
    pids = client.run(os.getpid)
    assert len(pids) == 2 and os.getpid() not in pids.values()
    assert set(client.run(lambda: quillane.__file__).values()) == {quillane.__file__}


@pytest.mark.parametrize("count, length, period", [(500, 300, 40), (37, 1000, 6)])
def test_trends_of_many_series_match_the_in_process_calls(client, count, length, period):
    series = example.random_walks(count, length, seed=count)
    trends = example.trends_on_cluster(client, series, period, series_per_chunk=16)
    assert trends.shape == series.shape
    assert_same_bits(trends, example.trends_in_process(series, period))
    assert_same_bits(trends[count // 2], quillane.hp_trend(series[count // 2], period=period))


INSTALLED = bool(os.environ.get("QUILLANE_INSTALLED"))


def test_workers_import_the_installed_package_not_the_source_tree(client):
    places = set(client.run(lambda: quillane.__file__).values())
    if not INSTALLED:
        pytest.skip("the package under test is the build tree's (QUILLANE_INSTALLED unset)")
    source = str(SOURCE_ROOT)
    assert all(not place.startswith(source) for place in places), places


@pytest.mark.parametrize("case", CASES, ids=CASES.keys())
def test_the_panel_cases_on_worker_processes_give_the_in_memory_bits(client, case):
    function, kind, data = CASES[case]
    lazy = function(da.from_array(data, chunks=(100, 6)))
    got = client.compute(leaves(lazy), sync=True)
    if kind == "panel":
        expected = leaves(function(data))
    else:
        expected = [np.column_stack(column) for column in zip(
            *(leaves(function(data[:, k])) for k in range(data.shape[1])))]
    for leaf, answer in zip(got, expected):
        assert_same_bits(leaf, answer)


def test_a_stream_is_one_series_state_that_moves_to_a_worker_and_back(client):
    """Streams are not panel functions: one is the state of one series, pickled whole to a
    worker, updated there, and sent back to go on where it stopped."""
    series = GAPPED[:, 9]  # missing values at 100 and 101
    for make in (lambda: quillane.RollingTrendStream(period=12, window=20),
                 lambda: quillane.BandsStream(20, (1, 2), mean=True),
                 lambda: quillane.ChannelStream(20, 2, (1, 2))):
        here, travelling = make(), make()
        here.update_many(series[:90])
        travelling.update_many(series[:90])
        # A lambda travels by value: the worker needs quillane, not this test file.
        point, travelled = client.submit(lambda stream, values: (
            stream.update_many(values), stream), travelling, series[90:150], pure=False).result()
        assert travelled.count == 150
        expected = here.update_many(series[90:150])
        for leaf, answer in zip(leaves(point), leaves(expected)):
            assert_same_bits(np.asarray(leaf), np.asarray(answer))
        for leaf, answer in zip(leaves(travelled.update_many(series[150:])),
                                leaves(here.update_many(series[150:]))):
            assert_same_bits(np.asarray(leaf), np.asarray(answer))


def test_a_workers_missing_value_warning_reaches_the_client_once(client):
    lazy = quillane.hp_trend(da.from_array(GAPPED, chunks=(240, 2)), period=40)  # three gapped blocks
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        client.compute(lazy, sync=True)
        deadline = time.monotonic() + example.TIMEOUT
        while not caught and time.monotonic() < deadline:
            time.sleep(0.02)  # the warning travels as an event, after the result
        time.sleep(0.3)
    missing = [w for w in caught if w.category is quillane.MissingValueWarning]
    assert len(missing) == 1, [str(w.message) for w in caught]
    assert "of x (its series" in str(missing[0].message)


HIDE_QUILLANE = '''
import sys


class HideQuillane:
    """Imports of quillane fail on this worker as where it is not installed."""

    def find_spec(self, name, path=None, target=None):
        if name == "quillane" or name.startswith("quillane."):
            raise ModuleNotFoundError(f"No module named {name!r}", name=name)
        return None


sys.meta_path.insert(0, HideQuillane())
'''


def test_a_worker_without_the_package_says_what_to_install(tmp_path):
    preload = tmp_path / "hide_quillane.py"
    preload.write_text(HIDE_QUILLANE)
    cluster = distributed.LocalCluster(
        n_workers=1, threads_per_worker=1, processes=True, dashboard_address=":0",
        env={"PYTHONPATH": example.package_root()}, preload=[str(preload)],
        silence_logs=logging.ERROR)
    try:
        with distributed.Client(cluster, timeout=example.TIMEOUT) as bare:
            assert bare.run(lambda: __import__("importlib").util.find_spec("numpy") is not None)
            lazy = quillane.hp_trend(da.from_array(GAPPED[:, :4], chunks=(240, 2)), period=40)
            with pytest.raises(ImportError, match=r"quillane cannot be imported on Dask worker "
                                                  r"tcp://.*: install the client's quillane "
                                                  + quillane.__version__.replace(".", r"\.")):
                bare.compute(lazy, sync=True)
    finally:
        cluster.close(timeout=example.TIMEOUT)
