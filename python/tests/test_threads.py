"""Threads in parallel: the library runs with the interpreter lock released, and calls made at
the same time from many threads give the bits of the same calls made one after another."""

from concurrent.futures import ThreadPoolExecutor

import pytest

import quillane
from support import assert_same_bits, random_walk, seasonal

SHARED = random_walk(200_000, seed=11)  # read by every thread at once
TREND = quillane.hp_trend(SHARED, period=40)


def job(k):
    own = random_walk(50_000, seed=100 + k)
    return [
        quillane.hp_trend(SHARED, period=6 + k),
        quillane.hp_filter(own, period=40)[0],
        quillane.hp_trend_windows(own[:2_000], period=40, window=200 + k),
        quillane.harmonic_model(seasonal(5_000, seed=k), 2),
        *quillane.sigma_bands(SHARED, TREND, (1.0, 2.0, 0.5 + k))[2],
        quillane.poly_fit(own, k % 9, first=k, span=1_000),
    ]


@pytest.mark.parametrize("threads", [4, 16])
def test_parallel_calls_give_the_sequential_bits(threads):
    jobs = range(2 * threads)
    sequential = [job(k) for k in jobs]
    with ThreadPoolExecutor(max_workers=threads) as pool:
        parallel = list(pool.map(job, jobs))
    for one, other in zip(parallel, sequential):
        for actual, expected in zip(one, other):
            assert_same_bits(actual, expected)
