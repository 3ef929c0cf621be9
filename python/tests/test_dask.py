"""Many series on a Dask cluster of worker processes, checked against the in-process calls."""

import importlib.util
import os

import numpy as np
import pytest

import quillane
from support import EXAMPLES, assert_same_bits

pytest.importorskip("dask.array")
distributed = pytest.importorskip("distributed")
pytestmark = pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")


def load_example():
    module_spec = importlib.util.spec_from_file_location(
        "many_series_dask", EXAMPLES / "many_series_dask.py")
    module = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(module)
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
