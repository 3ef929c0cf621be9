"""The Hodrick-Prescott trend functions of the quillane package.

Each takes the smoothing as `period=` (a cut-off period in samples, lambda = hp_weight(period))
or `lamb=` (lambda itself, as statsmodels names it: 1600 for quarterly data, 6.25 or 100 for
annual, 129600 for monthly), exactly one of the two. A DataFrame (its columns) or a 2-d array
(its series along `axis`) is filtered in one call, column by column, on `workers` threads.
"""

import numbers

import numpy as np

from . import _quillane
from ._arrays import as_integer, as_real, read_panel, read_series, worker_count
from ._conventions import refuse_unstated_smoothing
from ._docs import shared_sections
from ._lazy import accepts_lazy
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


def smoothing_block(function, period, lamb, x=None):
    """The coefficient block for `period` or `lamb` (exactly one). Its conditioning warnings
    are issued here, before the library is called, attributed to the caller of `function`."""
    if period is None and lamb is None:
        refuse_unstated_smoothing(function, x)
    if period is not None and lamb is not None:
        raise TypeError(f"{function} needs exactly one of lamb and period=, got both")
    if isinstance(period, numbers.Real) and not hasattr(period, "__index__"):
        # Only lambda is needed: a real period gives the relation's lambda (an integral one
        # the library's own, to the bit).
        lamb, period = _quillane.lambda_of_period(float(period)), None
    elif period is not None:
        period = as_integer(period, "period")
    else:
        lamb = as_real(lamb, "lamb")
    block = _quillane.hp_block(period, lamb)
    for text in _quillane.trend_warnings(period, lamb):
        warn(text, ConditioningWarning)
    return block


def _require_omittable(data, absent, block, window=None):
    """The shared rules for leaving values out: every series needs 2 values present, and
    lambda 0 cannot bridge a gap inside a series' span (the trend is then the series itself,
    undetermined there); missing values before the first or after the last present value
    are outside the span and need no bridge."""
    refusal = _quillane.omission_refusal(float(block[0]),
                                         np.atleast_2d(absent).astype(np.uint8), window)
    if refusal is None:
        return
    k, present, kind = refusal
    which = data.label(k) if data.is_panel else data.name
    if kind == "cannot_bridge":
        raise ValueError(f"lamb=0 cannot bridge missing values inside "
                         f"{'a window of ' if window else 'the span of '}{which}: "
                         "the trend is then the series itself, undetermined where a value is "
                         "missing")
    raise ValueError(f"{which} has {present} values present; omitting the missing ones "
                     "leaves too few for a trend (at least 2)")


def _omitted(block, data, absent, one_sided, workers, plain):
    """`plain` (the trend without gaps, every series) with each series that has gaps replaced
    by its trend over its span, NaN outside it (the shared layer's omittedTrend)."""
    _require_omittable(data, absent, block)
    flags = absent.astype(np.uint8)
    if not data.is_panel:
        return _quillane.hp_trend_omit(block, np.ascontiguousarray(data.values), flags,
                                       one_sided, workers)
    rows = np.flatnonzero(absent.any(axis=1))
    plain[rows] = _quillane.hp_trend_omit(block, np.ascontiguousarray(data.values[rows]),
                                          np.ascontiguousarray(flags[rows]), one_sided,
                                          workers)
    return plain


def _missing_as_nan(data, absent):
    """The values with NaN wherever one is left out (masked entries and pd.NA included), as
    the toolkit's rolling and windowed _omit functions mark missing values."""
    values = np.array(data.values, dtype=np.float64, order="C")
    values[absent] = np.nan
    return values


def _panel_trend(block, data, absent, workers):
    """The trend of every series of the panel, missing values left out where `absent` is
    set."""
    trend = _quillane.hp_trend_many(block, data.values, workers)
    if absent is None:
        return trend
    return _omitted(block, data, absent, False, workers, trend)


def _trend_of(function, x, period, lamb, nan_policy, axis, workers):
    """(the argument read, its trend) for hp_trend and hp_filter."""
    check_policy(nan_policy, function)
    data = read_panel(x, "x", axis)
    block = smoothing_block(function, period, lamb, x)
    # Under 'propagate' the missing values are counted from the trend afterwards: no serial
    # pass over the panel before the threads start.
    absent = apply_policy(data, nan_policy)
    trend = _panel_trend(block, data, absent, worker_count(workers))
    if nan_policy == "propagate":
        warn_missing(data, *missing_count_from_trend(data, trend), *SPREADS[function])
    return data, trend


@accepts_lazy("panel")
@shared_sections
def hp_trend(x, lamb=None, *, period=None, nan_policy="propagate", axis=0, workers=None):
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
        missing or non-finite value. 'omit': the missing values left out (NaN, masked or
        pd.NA; at least 2 values present in each series): the trend over each series' span,
        from its first to its last present value, with interior gaps bridged (weight 0), and
        NaN before the first and after the last present value, as pandas'
        interpolate(limit_area='inside'); bit for bit the 'propagate' trend for a series with
        none missing. lamb=0 cannot bridge a gap inside the span.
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
    >>> hp_trend([1, 2, 4, 3, 5], 1600).round(3).tolist()
    [1.2, 2.1, 3.0, 3.9, 4.8]
    """
    data, trend = _trend_of("hp_trend", x, period, lamb, nan_policy, axis, workers)
    return data.like(trend, "trend")


@accepts_lazy("panel")
@shared_sections
def hp_filter(x, lamb=None, *, period=None, nan_policy="propagate", axis=0, workers=None):
    """The Hodrick-Prescott decomposition of `x`: (cycle, trend), as statsmodels' hpfilter.

    trend is hp_trend(x, lamb, ...) and cycle = x - trend, so hp_filter(x, 1600) equals
    statsmodels.tsa.filters.hp_filter.hpfilter(x, 1600) to 1e-10 relative (that sparse solver
    rounds differently), with the same names and index: the second positional argument is
    lambda, as statsmodels' lamb, and a cut-off period is given as period=.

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


@accepts_lazy("panel")
@shared_sections
def hp_trend_one_sided(x, lamb=None, *, period=None, nan_policy="propagate", axis=0,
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
        the prefix's trend with its missing values left out, so NaN where x[i] is missing (the
        prefix's span ends before i) and where the prefix has fewer than 2 values present;
        gaps before i are bridged.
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
    [1.0, 2.0, 3.857, 3.515, 4.75]
    """
    check_policy(nan_policy, "hp_trend_one_sided")
    data = read_panel(x, "x", axis)
    block = smoothing_block("hp_trend_one_sided", period, lamb, x)
    absent = apply_policy(data, nan_policy, spread=SPREADS["hp_trend_one_sided"])
    values = np.ascontiguousarray(data.values)
    trend = _quillane.hp_trend_one_sided(block, values, worker_count(workers))
    if absent is not None:
        trend = _omitted(block, data, absent, True, worker_count(workers), trend)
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


@accepts_lazy("panel", reach="window")
@shared_sections
def hp_trend_rolling(x, lamb=None, window=None, *, period=None, nan_policy="propagate", axis=0,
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
        trend over its own span, missing values inside it bridged: NaN where the window's last
        value is missing or it has fewer than 2 present (computed in the library, as the
        quillane command's --window --missing omit).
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
    solved again on its own span, in the library.

    Examples
    --------
    >>> hp_trend_rolling([1, 2, 4, 3, 5], period=6, window=3).round(3).tolist()
    [nan, nan, 3.857, 3.429, 4.571]
    """
    check_policy(nan_policy, "hp_trend_rolling")
    if window is None:
        raise TypeError("hp_trend_rolling needs a window")
    data = read_panel(x, "x", axis)
    block = smoothing_block("hp_trend_rolling", period, lamb, x)
    shape = data.values.shape
    width = _window_cost("hp_trend_rolling", shape[0] if data.is_panel else 1, shape[-1], window)
    absent = apply_policy(data, nan_policy, spread=SPREADS["hp_trend_rolling"])
    if absent is None:
        last = _quillane.hp_trend_rolling(block, np.ascontiguousarray(data.values), width,
                                          worker_count(workers))
    else:
        _require_omittable(data, absent, block, width)
        last = _quillane.hp_trend_rolling_omit(block, _missing_as_nan(data, absent), width,
                                               worker_count(workers))
    return data.like(last, "rolling_trend")


@accepts_lazy("series")
@shared_sections
def hp_trend_windows(x, lamb=None, window=None, *, period=None, nan_policy="propagate"):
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
        trend over its own span, missing values inside it bridged, NaN before its first and
        after its last present value (a row of NaN for a window with fewer than 2 present).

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
    block = smoothing_block("hp_trend_windows", period, lamb, x)
    width = _window_cost("hp_trend_windows", 1, len(data.values), window)
    absent = apply_policy(data, nan_policy, spread=SPREADS["hp_trend_windows"])
    if absent is None:
        trends = _quillane.hp_trend_windows(block, data.values, width)
    else:
        _require_omittable(data, absent, block, width)
        trends = _quillane.hp_trend_windows_omit(block, _missing_as_nan(data, absent), width)
    return data.windows_like(trends, width)
