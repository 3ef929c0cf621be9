"""The Hodrick-Prescott trend functions of the quillane package.

Each takes the smoothing as `period=` (a cut-off period in samples, lambda = hp_weight(period))
or `lamb=` (lambda itself, as statsmodels names it: 1600 for quarterly data, 6.25 or 100 for
annual, 129600 for monthly), exactly one of the two. A DataFrame (its columns) or a 2-d array
(its series along `axis`) is filtered in one call, column by column, on `workers` threads.
"""

import numbers
import os
import sys
import warnings

import numpy as np

from . import _quillane
from ._arrays import as_integer, read_panel, read_series, worker_count
from ._missing import apply_policy, check_policy
from ._warnings import ConditioningWarning

# Rolling and per-window trends cost about one nanosecond per value of every window on a
# current core. Past this many values a call would run for minutes with Ctrl-C unable to stop
# it (the library runs to completion once called), so it is refused.
WINDOW_VALUES_LIMIT = 2**37


_PACKAGE = os.path.dirname(os.path.abspath(__file__))


def _caller_level():
    """The stack level of the first frame outside the package, for warnings.warn called here."""
    frame, level = sys._getframe(1), 1
    while frame is not None and os.path.dirname(
            os.path.abspath(frame.f_code.co_filename)) == _PACKAGE:
        frame, level = frame.f_back, level + 1
    return level


def smoothing_block(function, period, lamb):
    """The coefficient block for `period` or `lamb` (exactly one). Its conditioning warnings
    are issued here, before the library is called, attributed to the caller of `function`."""
    if (period is None) == (lamb is None):
        raise TypeError(f"{function} needs exactly one of period= and lamb=")
    if period is not None:
        period = as_integer(period, "period")
    else:
        if not isinstance(lamb, numbers.Real):
            raise TypeError(f"lamb must be a real number, got {type(lamb).__name__}")
        lamb = float(lamb)
    block = _quillane.hp_block(period, lamb)
    for text in _quillane.trend_warnings(period, lamb):
        warnings.warn(text, ConditioningWarning, stacklevel=_caller_level())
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
    absent = apply_policy(data, nan_policy)
    return data, _panel_trend(block, data, absent, worker_count(workers))


def hp_trend(x, period=None, *, lamb=None, nan_policy="propagate", axis=0, workers=None):
    """The Hodrick-Prescott trend of `x`.

    The trend minimises sum (x - trend)**2 + lambda * sum (second difference of trend)**2,
    solved exactly (a banded factorisation in linear time), with lambda = hp_weight(period) or
    lambda = lamb.

    x: at least 2 values; a DataFrame or a 2-d array is a panel of series (the columns of a
    DataFrame for axis=0, its rows for axis=1; the series of an array lie along `axis`).
    period: integer, 2 <= period <= 2**31 - 1. lamb: finite, lamb >= 0. Exactly one of them.
    nan_policy: 'propagate', 'raise', or 'omit': the trend with missing values bridged (each
    series' values of weight 0 where NaN, masked or pd.NA; at least 2 present), bit for bit the
    trend of 'propagate' for a series with none missing. workers: threads for a panel, as in
    scipy.fft (None is 1, -1 all cores); the results do not depend on it.
    Returns a new array shaped like x; for a Series, a Series named '<name>_trend'; for a
    DataFrame, a DataFrame with columns '<column>_trend'.

    Example:

    >>> hp_trend([1, 2, 4, 3, 5], period=6).round(3).tolist()
    [1.083, 2.167, 3.167, 3.833, 4.75]
    """
    data, trend = _trend_of("hp_trend", x, period, lamb, nan_policy, axis, workers)
    return data.like(trend, "trend")


def hp_filter(x, period=None, *, lamb=None, nan_policy="propagate", axis=0, workers=None):
    """The Hodrick-Prescott decomposition of `x`: (cycle, trend), as statsmodels' hpfilter.

    trend is hp_trend(x, period, lamb=lamb) and cycle = x - trend, so hp_filter(x, lamb=1600)
    equals statsmodels.tsa.filters.hp_filter.hpfilter(x, 1600) up to that solver's rounding,
    with the same names and index. With nan_policy='omit' the cycle is NaN where x is missing.

    Arguments as for hp_trend.
    Returns two new arrays shaped like x; for a Series, Series named '<name>_cycle' and
    '<name>_trend'; for a DataFrame, DataFrames with columns '<column>_cycle', '<column>_trend'.

    Example:

    >>> cycle, trend = hp_filter([1, 2, 4, 3, 5], period=6); cycle.round(3).tolist()
    [-0.083, -0.167, 0.833, -0.833, 0.25]
    """
    data, trend = _trend_of("hp_filter", x, period, lamb, nan_policy, axis, workers)
    cycle = data.values - trend
    return data.like(cycle, "cycle"), data.like(trend, "trend")


def hp_trend_one_sided(x, period=None, *, lamb=None, nan_policy="propagate", axis=0,
                       workers=None):
    """The one-sided Hodrick-Prescott trend: value i is the last value of the trend of
    x[0 : i + 1], the expanding sample (what a filter run in real time shows at i, never
    revised afterwards; the one-sided filter of central banks' credit-to-GDP gaps).

    Every endpoint is bit for bit hp_trend(x[:i + 1], ...)[-1], for i >= 1, found in one pass in
    linear time; value 0, the trend of the one value x[0], is x[0].

    nan_policy 'omit': value i is the last value of the prefix's trend with its missing values
    bridged; NaN where the prefix does not determine it (no value present, or one before i).
    Other arguments as for hp_trend.
    Returns a new array shaped like x; for a Series, a Series named '<name>_one_sided_trend'.

    Example:

    >>> hp_trend_one_sided([1, 2, 4, 3, 5], period=6).round(3).tolist()
    [1.0, 1.75, 3.4, 3.515, 4.75]
    """
    check_policy(nan_policy, "hp_trend_one_sided")
    data = read_panel(x, "x", axis)
    block = smoothing_block("hp_trend_one_sided", period, lamb)
    absent = apply_policy(data, nan_policy)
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


def hp_trend_rolling(x, period=None, window=None, *, lamb=None, nan_policy="propagate", axis=0,
                     workers=None):
    """The rolling Hodrick-Prescott trend: value i is the last value of the trend of the window
    x[i - window + 1 : i + 1], the trend a chart can show without revising the past.

    Value i is bit for bit hp_trend(x[i - window + 1 : i + 1], ...)[-1] for i >= window - 1,
    and NaN before the first full window (the quillane command's --window writes the same).

    window: integer, 2 <= window <= len(x). nan_policy 'omit': each window's trend with its
    missing values bridged (NaN for a window with fewer than 2 present). Other arguments as for
    hp_trend. Cost: window operations per value; calls of more than 2**37 window values in all
    are refused.
    Returns a new array shaped like x; for a Series, a Series on its index named
    '<name>_rolling_trend'.

    Example:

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
    absent = apply_policy(data, nan_policy)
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


def hp_trend_windows(x, period=None, window=None, *, lamb=None, nan_policy="propagate"):
    """The Hodrick-Prescott trends of every window of `window` consecutive values of `x`.

    The smoothing block is formed once, and every window is filtered with it: row i is the
    trend of x[i : i + window], bit for bit hp_trend(x[i : i + window], ...).

    x: at least 2 values. window: integer, 2 <= window <= len(x). nan_policy 'omit': each
    window's trend with its missing values bridged (a row of NaN for a window with fewer than
    2 present). Other arguments as for hp_trend. Cost: as hp_trend_rolling; the result holds
    (len(x) - window + 1) * window values.
    Returns a new C-ordered array of shape (len(x) - window + 1, window). For a pandas Series,
    a DataFrame with the same rows, each labelled (as pandas labels rolling results) by the
    index of its window's last value, and columns 0 ... window - 1, the position in the window.

    Example:

    >>> hp_trend_windows([1, 2, 4, 3, 5, 4], period=6, window=5).shape
    (2, 5)
    """
    check_policy(nan_policy, "hp_trend_windows")
    if window is None:
        raise TypeError("hp_trend_windows needs a window")
    data = read_series(x, "x")
    block = smoothing_block("hp_trend_windows", period, lamb)
    width = _window_cost("hp_trend_windows", 1, len(data.values), window)
    absent = apply_policy(data, nan_policy)
    trends = _quillane.hp_trend_windows(block, data.values, width)
    if absent is not None:
        _require_bridgeable(block)
        gapped = np.convolve(absent, np.ones(width, dtype=int), "valid") > 0
        for first in np.flatnonzero(gapped):
            span = slice(first, first + width)
            trends[first] = _weighted_window(block, data.values[span], ~absent[span])
    return data.windows_like(trends, width)
