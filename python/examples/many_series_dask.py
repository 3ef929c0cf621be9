"""Hodrick-Prescott trends of many series at once, on a Dask cluster of worker processes.

Each row of a 2-D array is one series. quillane.hp_trend takes the dask array as it takes a
numpy one (axis=1: the series lie along the rows) and returns a lazy dask array; computing it
on the cluster filters every chunk of whole series on some worker, and the trends come back as
one array, bit for bit what the same call gives in this process (the library's results do not
depend on the process, the thread or the order of the calls). See docs/dask.md.

Install the package first (from the source tree; see docs/python.md):

    /usr/bin/python3 -m pip install --no-build-isolation .
    /usr/bin/python3 python/examples/many_series_dask.py

Without --scheduler it starts a local cluster of worker processes, which import quillane from
wherever this process does (an installation, or PYTHONPATH=build/default/python for the build
tree). On a real cluster, pass the scheduler's address (--scheduler tcp://host:8786) and install
the same wheel on every worker's machine: build it once with
`python3 -m build --no-isolation --wheel` and `pip install dist/quillane-*.whl` there (the wheel
carries the library, so nothing else is needed).
"""

import argparse
import logging
import os
import time
from pathlib import Path

import dask.array as da
import numpy as np
from dask.distributed import Client, LocalCluster

import quillane

TIMEOUT = 120  # seconds for any one step: starting workers, computing, shutting down


def package_root():
    """The directory from which this process imports quillane."""
    return str(Path(quillane.__file__).resolve().parent.parent)


def local_cluster(workers=2):
    """Worker processes on this machine that import quillane from where this process does."""
    pythonpath = os.pathsep.join(filter(None, [package_root(), os.environ.get("PYTHONPATH")]))
    return LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                        dashboard_address=None, env={"PYTHONPATH": pythonpath},
                        silence_logs=logging.ERROR)


def trends_on_cluster(client, series, period, series_per_chunk=64):
    """The trend of every row of `series`, each chunk of rows filtered by some worker."""
    rows = da.from_array(series, chunks=(series_per_chunk, series.shape[1]))
    trends = quillane.hp_trend(rows, period=period, axis=1)
    return client.compute(trends).result(timeout=TIMEOUT)


def trends_in_process(series, period):
    return np.array([quillane.hp_trend(row, period=period) for row in series])


def random_walks(count, length, seed=0):
    steps = np.random.default_rng(seed).normal(0.05, 1.0, (count, length))
    return 100.0 + np.cumsum(steps, axis=1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--series", type=int, default=2000, help="number of series")
    parser.add_argument("--length", type=int, default=400, help="values per series")
    parser.add_argument("--period", type=int, default=40, help="cut-off period in samples")
    parser.add_argument("--workers", type=int, default=2, help="local worker processes")
    parser.add_argument("--scheduler", help="address of a running scheduler (no local cluster)")
    options = parser.parse_args()

    series = random_walks(options.series, options.length)
    cluster = None if options.scheduler else local_cluster(options.workers)
    with Client(options.scheduler or cluster, timeout=TIMEOUT) as client:
        started = time.perf_counter()
        trends = trends_on_cluster(client, series, options.period)
        elapsed = time.perf_counter() - started
        workers = len(client.scheduler_info()["workers"])
    if cluster is not None:
        cluster.close(timeout=TIMEOUT)

    same = np.array_equal(trends.view(np.uint64),
                          trends_in_process(series, options.period).view(np.uint64))
    print(f"{options.series} trends of {options.length} values on {workers} workers "
          f"in {elapsed:.2f} s; bit for bit the in-process results: {same}")
    return 0 if same else 1


if __name__ == "__main__":
    raise SystemExit(main())
