"""The Hodrick-Prescott trend functions of the quillane package.

Each takes the smoothing as `period=` (a cut-off period in samples, lambda = hp_weight(period))
or `lamb=` (lambda itself, as statsmodels names it: 1600 for quarterly data, 6.25 or 100 for
annual, 129600 for monthly), exactly one of the two. A DataFrame (its columns) or a 2-d array
(its series along `axis`) is filtered in one call, column by column, on `workers` threads.
"""

import numpy as np

from . import _quillane
from ._arrays import as_integer, as_real, read_panel, read_series, worker_count
from ._docs import shared_sections
from ._missing import apply_policy, check_policy, missing_count_from_trend, warn_missing
from ._warnings import ConditioningWarning, warn

# Rolling and per-window trends cost about one nanosecond per value of every window on a
# current core. Past this many values a call would run for minutes with Ctrl-C unable to stop
# it (the library runs to completion once called), so it is refused.
WINDOW_VALUES_LIMIT = 2**37

# What missing values do to each function's result under nan_policy='propagate', and the way
# out, for quillane.MissingValueWarning.
_BRIDGE = "pass nan_policy='omit' to bridge them, or nan_policy='raise' to refuse them"
SPREADS = {
    "hp_trend": ("every trend value{series} NaN", _BRIDGE),
    "hp_filter": ("every trend and cycle value{series} NaN", _BRIDGE),
    "hp_trend_one_sided": ("the trend{series} NaN from the first of them on", _BRIDGE),
    "hp_trend_rolling": ("the trend{series} NaN at the end of every window that holds one",
                         _BRIDGE),
    "hp_trend_windows": ("the trend of every window that holds one NaN", _BRIDGE),
}


def smoothing_block(function, period, lamb):
    """The coefficient block for `period` or `lamb` (exactly one). Its conditioning warnings
    are issued here, before the library is called, attributed to the caller of `function`."""
    if (period is None) == (lamb is None):
        raise TypeError(f"{function} needs exactly one of period= and lamb=")
    if period is not None:
        period = as_integer(period, "period")
    else:
        lamb = as_real(lamb, "lamb")
    block = _quillane.hp_block(period, lamb)
    for text in _quillane.trend_warnings(period, lamb):
        warn(text, ConditioningWarning)
    return block


def _require_bridgeable(block):
    """With lambda 0 the trend is the series itself, undetermined where a value is missing."""
    if block[0] == 0.0:
        raise ValueError("lamb=0 cannot bridge missing values: the trend is then the series "
                         "itself, undetermined where a value is missing")


def _present_counts(data, absent, block, minimum=2):
    """Raises unless the smoothing can bridge gaps and every series has `minimum` values
    present."""
    _require_bridgeable(block)
    present = (~absent).sum(axis=-1)
    short = np.flatnonzero(np.atleast_1d(present) < minimum)
    if short.size:
        k = int(short[0])
        which = data.label(k) if data.is_panel else data.name
        raise ValueError(f"{which} has {int(np.atleast_1d(present)[k])} values present; "
                         f"omitting the missing ones leaves too few for a trend (at least "
                         f"{minimum})")


def _panel_trend(block, data, absent, workers):
    """The trend of every series of the panel, missing values bridged where `absent` is set."""
    trend = _quillane.hp_trend_many(block, data.values, workers)
    if absent is None:
        return trend
    _present_counts(data, absent, block)
    if not data.is_panel:
        return _quillane.hp_trend_weighted(block, data.values, (~absent).astype(np.float64),
                                           workers)
    rows = np.flatnonzero(absent.any(axis=1))
    weights = np.ascontiguousarray((~absent[rows]).astype(np.float64))
    trend[rows] = _quillane.hp_trend_weighted(block, np.ascontiguousarray(data.values[rows]),
                                              weights, workers)
    return trend


def _trend_of(function, x, period, lamb, nan_policy, axis, workers):
    """(the argument read, its trend) for hp_trend and hp_filter."""
    check_policy(nan_policy, function)
    data = read_panel(x, "x", axis)
    block = smoothing_block(function, period, lamb)
    # Under 'propagate' the missing values are counted from the trend afterwards: no serial
    # pass over the panel before the threads start.
    absent = apply_policy(data, nan_policy)
    trend = _panel_trend(block, data, absent, worker_count(workers))
    if nan_policy == "propagate":
        warn_missing(data, *missing_count_from_trend(data, trend), *SPREADS[function])
    return data, trend


@shared_sections
def hp_trend(x, period=None, *, lamb=None, nan_policy="propagate", axis=0, workers=None):
    """The Hodrick-Prescott trend of `x`.

    The trend minimises sum (x - trend)**2 + lambda * sum (second difference of trend)**2,
    solved exactly (a banded factorisation in linear time), with lambda = hp_weight(period) or
    lambda = lamb.

    Parameters
    ----------
$x_panel
$smoothing
    nan_policy : {'propagate', 'raise', 'omit'}, optional
        'propagate' (the default): missing values enter as NaN and make every trend value of
        their series NaN, with a MissingValueWarning. 'raise': ValueError naming the first
        missing or non-finite value. 'omit': the trend with the missing values bridged (weight
        0 where NaN, masked or pd.NA; at least 2 values present in each series), bit for bit
        the 'propagate' trend for a series with none missing.
$axis_workers

    Returns
    -------
    trend : ndarray, Series or DataFrame
        A new float64 array shaped like x; for a Series, a Series on its index named
        '<name>_trend'; for a DataFrame, a DataFrame on its index with columns
        '<column>_trend'.

$trend_errors

    Notes
    -----
    Linear in the number of values: never a long call. A panel's series are swept together in
    SIMD lanes, much faster than a loop over the columns.

    Examples
    --------
    >>> hp_trend([1, 2, 4, 3, 5], period=6).round(3).tolist()
    [1.083, 2.167, 3.167, 3.833, 4.75]
    >>> hp_trend([1, 2, 4, 3, 5], lamb=1600).round(3).tolist()
    [1.2, 2.1, 3.0, 3.9, 4.8]
    """
    data, trend = _trend_of("hp_trend", x, period, lamb, nan_policy, axis, workers)
    return data.like(trend, "trend")


@shared_sections
def hp_filter(x, period=None, *, lamb=None, nan_policy="propagate", axis=0, workers=None):
    """The Hodrick-Prescott decomposition of `x`: (cycle, trend), as statsmodels' hpfilter.

    trend is hp_trend(x, period, lamb=lamb, ...) and cycle = x - trend, so
    hp_filter(x, lamb=1600) equals statsmodels.tsa.filters.hp_filter.hpfilter(x, 1600) to
    1e-10 relative (that sparse solver rounds differently), with the same names and index.
    The second positional argument is the period: hp_filter(x, 1600) asks for period 1600.

    Parameters
    ----------
$x_panel
$smoothing
    nan_policy : {'propagate', 'raise', 'omit'}, optional
        As for hp_trend; under 'omit' the cycle is NaN where x is missing.
$axis_workers

    Returns
    -------
    cycle, trend : ndarray, Series or DataFrame
        Two new float64 arrays shaped like x; for a Series, Series on its index named
        '<name>_cycle' and '<name>_trend'; for a DataFrame, DataFrames with columns
        '<column>_cycle' and '<column>_trend'.

$trend_errors

    Notes
    -----
    Linear in the number of values: never a long call.

    Examples
    --------
    >>> cycle, trend = hp_filter([1, 2, 4, 3, 5], period=6); cycle.round(3).tolist()
    [-0.083, -0.167, 0.833, -0.833, 0.25]
    """
    data, trend = _trend_of("hp_filter", x, period, lamb, nan_policy, axis, workers)
    cycle = data.values - trend
    return data.like(cycle, "cycle"), data.like(trend, "trend")


@shared_sections
def hp_trend_one_sided(x, period=None, *, lamb=None, nan_policy="propagate", axis=0,
                       workers=None):
    """The one-sided Hodrick-Prescott trend: value i is the last value of the trend of
    x[0 : i + 1], the expanding sample (what a filter run in real time shows at i, never
    revised afterwards; the one-sided filter of central banks' credit-to-GDP gaps).

    Every endpoint is bit for bit hp_trend(x[:i + 1], ...)[-1], for i >= 1, found in one pass
    in linear time; value 0, the trend of the one value x[0], is x[0].

    Parameters
    ----------
$x_panel
$smoothing
    nan_policy : {'propagate', 'raise', 'omit'}, optional
        'propagate' (the default): a missing value makes the trend NaN from its index on, with
        a MissingValueWarning. 'raise': as for hp_trend. 'omit': value i is the last value of
        the prefix's trend with its missing values bridged; NaN where the prefix does not
        determine it (no value present, or one before i).
$axis_workers

    Returns
    -------
    trend : ndarray, Series or DataFrame
        A new float64 array shaped like x; for a Series, a Series on its index named
        '<name>_one_sided_trend'; for a DataFrame, columns '<column>_one_sided_trend'.

$trend_errors

    Notes
    -----
    Linear in the number of values: never a long call.

    Examples
    --------
    >>> hp_trend_one_sided([1, 2, 4, 3, 5], period=6).round(3).tolist()
    [1.0, 1.75, 3.4, 3.515, 4.75]
    """
    check_policy(nan_policy, "hp_trend_one_sided")
    data = read_panel(x, "x", axis)
    block = smoothing_block("hp_trend_one_sided", period, lamb)
    absent = apply_policy(data, nan_policy, spread=SPREADS["hp_trend_one_sided"])
    values = np.ascontiguousarray(data.values)
    if absent is None:
        trend = _quillane.hp_trend_one_sided(block, values, worker_count(workers))
    else:
        _present_counts(data, absent, block)
        trend = _quillane.hp_trend_one_sided_weighted(
            block, values, np.ascontiguousarray((~absent).astype(np.float64)),
            worker_count(workers))
    return data.like(trend, "one_sided_trend")


def _window_cost(function, series, n, window):
    width = as_integer(window, "window")
    if 2 <= width <= n and series * (n - width + 1) * width > WINDOW_VALUES_LIMIT:
        raise ValueError(
            f"{function}: {series * (n - width + 1):.3g} windows of {width} values are "
            f"{series * (n - width + 1) * width:.3g} values to filter, more than the "
            f"{WINDOW_VALUES_LIMIT:.3g} a call may take (minutes of computation that cannot be "
            "interrupted); use a shorter window or fewer values")
    return width


def _weighted_window(block, values, present):
    """The trend of one window with its missing values bridged; NaN with fewer than 2 present."""
    if present.sum() < 2:
        return np.full(values.shape, np.nan)
    return _quillane.hp_trend_weighted(block, np.ascontiguousarray(values),
                                       present.astype(np.float64), 1)


@shared_sections
def hp_trend_rolling(x, period=None, window=None, *, lamb=None, nan_policy="propagate", axis=0,
                     workers=None):
    """The rolling Hodrick-Prescott trend: value i is the last value of the trend of the
    window x[i - window + 1 : i + 1], the trend a chart can show without revising the past.

    Value i is bit for bit hp_trend(x[i - window + 1 : i + 1], ...)[-1] for i >= window - 1,
    and NaN before the first full window (the quillane command's --window writes the same).

    Parameters
    ----------
$x_panel
$smoothing
    window : int
        The values in each window, 2 <= window <= len(x) (required).
    nan_policy : {'propagate', 'raise', 'omit'}, optional
        'propagate' (the default): a missing value makes NaN the value of every window that
        holds it, with a MissingValueWarning. 'raise': as for hp_trend. 'omit': each window's
        trend with its missing values bridged (NaN for a window with fewer than 2 present).
$axis_workers

    Returns
    -------
    trend : ndarray, Series or DataFrame
        A new float64 array shaped like x; for a Series, a Series on its index named
        '<name>_rolling_trend'; for a DataFrame, columns '<column>_rolling_trend'.

$trend_errors

    Notes
    -----
    A long call: about `window` operations per value, series * (len(x) - window + 1) *
    window values in all, which cannot be interrupted once the library runs; past 2**37
    (minutes of work) the call is refused. Under 'omit' each window that holds a gap is
    solved again on its own.

    Examples
    --------
    >>> hp_trend_rolling([1, 2, 4, 3, 5], period=6, window=3).round(3).tolist()
    [nan, nan, 3.4, 2.8, 3.8]
    """
    check_policy(nan_policy, "hp_trend_rolling")
    if window is None:
        raise TypeError("hp_trend_rolling needs a window")
    data = read_panel(x, "x", axis)
    block = smoothing_block("hp_trend_rolling", period, lamb)
    shape = data.values.shape
    width = _window_cost("hp_trend_rolling", shape[0] if data.is_panel else 1, shape[-1], window)
    absent = apply_policy(data, nan_policy, spread=SPREADS["hp_trend_rolling"])
    last = _quillane.hp_trend_rolling(block, np.ascontiguousarray(data.values), width,
                                      worker_count(workers))
    if absent is not None:
        _require_bridgeable(block)
        # Windows that hold a gap: each solved on its own with weights, its last value kept.
        values, gaps, ends = (data.values, absent, last) if data.is_panel else (
            data.values[np.newaxis, :], absent[np.newaxis, :], last[np.newaxis, :])
        for k in np.flatnonzero(gaps.any(axis=1)):
            gapped = np.convolve(gaps[k], np.ones(width, dtype=int), "valid") > 0
            for first in np.flatnonzero(gapped):
                span = slice(first, first + width)
                ends[k, first + width - 1] = _weighted_window(block, values[k, span],
                                                              ~gaps[k, span])[-1]
    return data.like(last, "rolling_trend")


@shared_sections
def hp_trend_windows(x, period=None, window=None, *, lamb=None, nan_policy="propagate"):
    """The Hodrick-Prescott trends of every window of `window` consecutive values of `x`.

    The smoothing block is formed once, and every window is filtered with it: row i is the
    trend of x[i : i + window], bit for bit hp_trend(x[i : i + window], ...).

    Parameters
    ----------
$one_series
        At least 2 values; a DataFrame is refused (pass one of its columns).
$smoothing
    window : int
        The values in each window, 2 <= window <= len(x) (required).
    nan_policy : {'propagate', 'raise', 'omit'}, optional
        'propagate' (the default): a missing value makes NaN the row of every window that
        holds it, with a MissingValueWarning. 'raise': as for hp_trend. 'omit': each window's
        trend with its missing values bridged (a row of NaN for a window with fewer than 2
        present).

    Returns
    -------
    trends : ndarray or DataFrame
        A new C-ordered float64 array of shape (len(x) - window + 1, window). For a Series, a
        DataFrame with the same rows, each labelled (as pandas labels rolling results) by the
        index of its window's last value, and columns 0 ... window - 1, the position in the
        window.

$trend_errors

    Notes
    -----
    A long call, as hp_trend_rolling: about `window` operations per value, refused past 2**37
    window values; the result itself holds (len(x) - window + 1) * window values.

    Examples
    --------
    >>> hp_trend_windows([1, 2, 4, 3, 5, 4], period=6, window=5).shape
    (2, 5)
    """
    check_policy(nan_policy, "hp_trend_windows")
    if window is None:
        raise TypeError("hp_trend_windows needs a window")
    data = read_series(x, "x")
    block = smoothing_block("hp_trend_windows", period, lamb)
    width = _window_cost("hp_trend_windows", 1, len(data.values), window)
    absent = apply_policy(data, nan_policy, spread=SPREADS["hp_trend_windows"])
    trends = _quillane.hp_trend_windows(block, data.values, width)
    if absent is not None:
        _require_bridgeable(block)
        gapped = np.convolve(absent, np.ones(width, dtype=int), "valid") > 0
        for first in np.flatnonzero(gapped):
            span = slice(first, first + width)
            trends[first] = _weighted_window(block, data.values[span], ~absent[span])
    return data.windows_like(trends, width)
