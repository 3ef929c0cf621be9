"""The harmonic model's forecast, refined fit and reference phases: what harmonic_model does
beyond the model of the iteration over the series' own indices.

The fitted model is, at every index k (before 0, inside and after the data alike),
    mean + sum over harmonics of (offset + cos_amplitude cos(k w) + sin_amplitude sin(k w)),
evaluated by the library in that order, so the forecast continues the model's own bits.
"""

import numpy as np

from . import _quillane
from ._arrays import as_integer, is_pandas_series
from ._warnings import QuillaneWarning, warn

try:
    import pandas as _pandas
except ImportError:
    _pandas = None

METHODS = {"iteration": 0, "ml": 1}
_ML_PRESENT = 2


def check_method(method):
    if method not in METHODS:
        raise ValueError(f"method must be 'iteration' or 'ml', got {method!r}")
    return method


# The refinement's normal equations grow as (3 harmonics + 1)**2 per sample and per candidate:
# refined fits beyond this many multiply-adds per candidate (minutes of computation that
# cannot be interrupted) are refused.
REFINEMENT_LIMIT = 2**36


def check_refinement_cost(method, n, harmonics):
    if method == "ml" and n >= 3 * harmonics + 1 and n * (3 * harmonics + 1) ** 2 > REFINEMENT_LIMIT:
        raise ValueError(
            f"method='ml' with {harmonics} harmonics over {n} values solves normal equations "
            f"of {3 * harmonics + 1} unknowns at every sample, more than a call may take "
            f"({n * (3 * harmonics + 1) ** 2:.3g} > {REFINEMENT_LIMIT:.3g} multiply-adds per "
            "step); ask for fewer harmonics or use method='iteration'")


def check_horizon(horizon):
    count = as_integer(horizon, "horizon")
    if not 0 <= count <= 2**31 - 1:
        raise ValueError(f"horizon must be 0 <= horizon <= 2**31 - 1, got {count}")
    return count


def _dated_frequency(index):
    """(frequency, full range) of a DatetimeIndex or PeriodIndex: its own or inferred
    frequency, from the whole index or else from its first stretch of three evenly spaced
    labels; (None, None) when none is found."""
    if isinstance(index, _pandas.PeriodIndex):
        full = _pandas.period_range(index[0], index[-1], freq=index.freq)
        return index.freqstr, full
    freq = index.freq
    if freq is None and len(index) >= 3:
        freq = _pandas.infer_freq(index)
        for start in range(min(len(index) - 2, 64)):
            if freq is not None:
                break
            try:
                freq = _pandas.infer_freq(index[start:start + 3])
            except (TypeError, ValueError):
                freq = None
    if freq is None:
        return None, None
    try:
        full = _pandas.date_range(index[0], index[-1], freq=freq)
    except (TypeError, ValueError):
        return None, None
    return _pandas.tseries.frequencies.to_offset(freq).freqstr, full


def dated_gaps(x):
    """For a Series on a dated index with missing steps: the message that names them and the
    fix; None for any other input."""
    if not is_pandas_series(x) or len(x.index) < 3:
        return None
    index = x.index
    if not isinstance(index, (_pandas.DatetimeIndex, _pandas.PeriodIndex)):
        return None
    if not (index.is_monotonic_increasing and index.is_unique):
        return "its dated index is not increasing and unique: sort it and drop repeats first"
    freq, full = _dated_frequency(index)
    if freq is None or len(full) <= len(index) or not index.isin(full).all():
        return None
    absent = full.difference(index)
    return (f"its index misses {len(absent)} of its {len(full)} steps of frequency {freq!r} "
            f"(first missing: {absent[0]}), so the samples are not evenly spaced; "
            f"x.asfreq({freq!r}) inserts the missing steps as NaN, and method='ml' with "
            "nan_policy='omit' then fits the present samples")


def extended_labels(x, horizon):
    """The `horizon` labels after the last of x's index: a constant integer step, a dated
    frequency (its own, or inferred), or one period at a time. ValueError otherwise."""
    index = x.index
    n = len(index)
    if isinstance(index, _pandas.RangeIndex):
        step = index.step
        return _pandas.RangeIndex(index[-1] + step, index[-1] + step * (horizon + 1), step)
    if isinstance(index, _pandas.PeriodIndex):
        return _pandas.period_range(index[-1] + 1, periods=horizon, freq=index.freq)
    if isinstance(index, _pandas.DatetimeIndex):
        freq, _ = _dated_frequency(index)
        if freq is None or dated_gaps(x) is not None:
            raise ValueError("horizon: x's dated index has no evenly spaced frequency to extend"
                             + ("" if freq is None else f" ({dated_gaps(x)})")
                             + "; set one with x.asfreq(...)")
        return _pandas.date_range(index[-1], periods=horizon + 1, freq=freq)[1:]
    if _pandas.api.types.is_integer_dtype(index.dtype) and n >= 2:
        steps = np.diff(index.to_numpy())
        if (steps == steps[0]).all() and steps[0] != 0:
            return _pandas.Index(index[-1] + steps[0] * np.arange(1, horizon + 1),
                                 dtype=index.dtype, name=index.name)
        raise ValueError("horizon: x's integer index does not advance by one constant step, "
                         "so its future labels are not defined; pass x.reset_index(drop=True) "
                         "or an evenly spaced index")
    raise ValueError(f"horizon: x's index ({type(index).__name__}) cannot be extended: give it "
                     "a constant integer step, a DatetimeIndex with a frequency or a "
                     "PeriodIndex, or pass the values alone")


def reference_position(x, reference, n):
    """The sample position of `reference`: a label of x's index for a Series, an integer
    position otherwise (negative and beyond the data allowed)."""
    if is_pandas_series(x):
        index = x.index
        if reference in index:
            return float(index.get_loc(reference))
        raise ValueError(f"reference {reference!r} is not a label of x's index")
    return float(as_integer(reference, "reference"))


def add_reference_columns(table, position):
    """reference_phase: the phase of each harmonic at sample `position` (amplitude
    cos(w (k - position) - reference_phase)), in [-pi, pi); next_peak: the samples after
    `position` to that harmonic's next maximum, in [0, period)."""
    w = table["frequency"].to_numpy()
    with np.errstate(all="ignore"):
        shifted = table["phase"].to_numpy() - w * position
        table["reference_phase"] = (shifted + np.pi) % (2 * np.pi) - np.pi
        table["next_peak"] = (shifted % (2 * np.pi)) / w
    return table


def fit(data, count, tolerance, method, horizon, omit):
    """(model, forecast, mean, columns) of the library's refined or iteration fit."""
    code = _ML_PRESENT if omit else METHODS[method]
    return _quillane.harmonic_fit(data.values, count, tolerance, code, horizon)


def with_forecast(data, model, forecast, suffix):
    """The model followed by the forecast, as an array or as a Series on the extended index."""
    whole = np.concatenate([model, forecast])
    x = data.original
    if not is_pandas_series(x):
        return whole
    labels = x.index.append(extended_labels(x, len(forecast))) if len(forecast) else x.index
    name = suffix if x.name is None else f"{x.name}_{suffix}"
    return _pandas.Series(whole, index=labels, name=name)


def warn_dated_gaps(x):
    message = dated_gaps(x)
    if message is not None:
        warn(f"harmonic_model: x {message}", QuillaneWarning)
