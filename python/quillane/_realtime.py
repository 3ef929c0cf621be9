"""Real-time indicators: rolling bands, the rolling regression channel, and streaming states
that take one value at a time.

Every value at index i depends on the values up to i alone, so a value once drawn never changes
when later values arrive; a missing value spoils only the windows that hold it.
"""

from collections import namedtuple
from collections.abc import Iterable

import numpy as np

from . import _quillane
from ._arrays import as_integer, as_real, read_panel, worker_count
from ._lazy import accepts_lazy
from ._missing import apply_policy, check_policy, warn_missing
from ._trend import smoothing_block

BandsPoint = namedtuple("BandsPoint", "line sigma upper lower")
BandsPoint.__doc__ = """The newest values of a BandsStream: the centre line, sigma, and a tuple
of upper and of lower band values, one per factor (NaN for a factor of 0)."""
ChannelPoint = namedtuple("ChannelPoint", "line slope sigma upper lower")
ChannelPoint.__doc__ = """The channel's newest values: the fitted last value, its slope per
index step, the residual sigma, and the upper and lower band values per factor."""
Channel = namedtuple("Channel", "line slope sigma bands")
Channel.__doc__ = """regression_channel's result: fitted last values, slopes, residual sigmas
and a list of (upper, lower) per factor greater than 0."""


def read_factors(factors, function, allow_none=False, check=True):
    """1 to 3 finite factors, 0 or more, one at least above 0 (0 draws no pair); with
    check=False only read as numbers (the library's own checks then name the refusal)."""
    if factors is None and allow_none:
        return []
    if isinstance(factors, (str, bytes)) or not isinstance(factors, Iterable):
        raise TypeError(f"factors must be a sequence of 1 to 3 numbers, got "
                        f"{type(factors).__name__}")
    values = [as_real(f, f"factors[{k}]") for k, f in enumerate(factors)]
    if (allow_none and not values) or not check:
        return values
    if not 1 <= len(values) <= 3:
        raise ValueError(f"factors must hold 1 to 3 values, got {len(values)}")
    for k, f in enumerate(values):
        if not (f >= 0.0 and np.isfinite(f)):
            raise ValueError(f"factors[{k}] must be a finite number, 0 or more, got {f}")
    if not any(f > 0.0 for f in values):
        raise ValueError(f"{function}: factors must hold a value greater than 0 (a factor of 0 "
                         "draws no pair)")
    return values


def _window_of(window, n, least=1):
    """A trailing window of `least` to n values."""
    width = as_integer(window, "window")
    if not least <= width <= n:
        raise ValueError(f"window must be between {least} and the length of x ({n}), got {width}")
    return width


def _drawn(data, factors, upper, lower):
    """(upper, lower) of each factor greater than 0, named by the factor's place; upper and
    lower hold the drawn pairs alone, in order."""
    places = [p for p, f in enumerate(factors) if f > 0.0]
    return [(data.like(upper[d], f"upper{p + 1}"), data.like(lower[d], f"lower{p + 1}"))
            for d, p in enumerate(places)]


def _policy(data, nan_policy, function):
    """Checks the policy, and under 'raise' the values, before anything is computed."""
    check_policy(nan_policy, function,
                 cannot_omit="each window's sigma runs over all of its values")
    apply_policy(data, nan_policy)


def _warn_counted(data, nan_policy, counted, effect):
    """The MissingValueWarning under 'propagate' from the missing values the binding counted
    while it read x (NaN in the values: missing entries hold NaN there)."""
    if nan_policy == "propagate":
        warn_missing(data, *counted, effect,
                     "fill them, or pass nan_policy='raise' to refuse them")


def _series_of(data):
    """The panel's values as (K, n), in the layout they came in (the binding reads strides)."""
    return data.values if data.is_panel else data.values[np.newaxis]


def rolling_sigma_bands(x, centre, factors, window, nan_policy, axis=0, workers=None):
    """sigma_bands(..., window=w): see its help."""
    data = read_panel(x, "x", axis)
    width = _window_of(window, data.values.shape[-1])
    factor_values = read_factors(factors, "sigma_bands")
    _policy(data, nan_policy, "sigma_bands")
    line = None
    if centre is not None:
        line = read_panel(centre, "centre", axis)
        if line.values.shape != data.values.shape:
            raise ValueError(f"centre must have the shape of x {data.values.shape}, got "
                             f"{line.values.shape}")
        if nan_policy == "raise":
            apply_policy(line, "raise")
        line = _series_of(line)
    upper, lower, *counted = _quillane.bands_rolling(
        _series_of(data), line, width, [f for f in factor_values if f > 0.0],
        worker_count(workers))
    _warn_counted(data, nan_policy, counted,
                  "sigma and the bands NaN in every window that holds one")
    shape = data.values.shape
    upper = upper.reshape((len(upper),) + shape)
    lower = lower.reshape((len(lower),) + shape)
    return _drawn(data, factor_values, upper, lower)


@accepts_lazy("panel", reach="window")
def regression_channel(x, window, degree=1, factors=None, *, nan_policy="propagate", axis=0,
                       workers=None):
    """The least-squares polynomial of each trailing window: its last value, slope and bands.

    For every i >= window - 1, the polynomial of `degree` fitted by least squares to the
    `window` values ending at i, taken at its last point (line[i]) with its slope there per
    index step (slope[i]), and sigma[i] = sqrt(sum of squared residuals / (window + 1)) (the
    divisor of sigma_bands). The abscissa is centred in the window, so the fit is equally well
    conditioned at every index, and every window is fitted with one fixed linear filter built
    once per call: a value once computed never changes when values are appended. Indices before
    the first full window are NaN.

    Parameters
    ----------
    x : array-like, pandas Series or DataFrame
        One series, or a 2-d array / DataFrame of series (along `axis`), all in one call.
    window : int
        degree + 1 <= window <= len(x).
    degree : int, optional
        0 to 8 (default 1: a linear regression channel).
    factors : sequence of float, optional
        Up to 3 multiples of sigma for band pairs (centre line[i] +- f sigma[i]); 0 draws no
        pair. None (the default): no bands.
    nan_policy : {'propagate', 'raise'}, optional
        'propagate' (the default): a missing value makes the results of the windows that hold it
        NaN, with a MissingValueWarning. 'raise': ValueError naming the first missing value.
    axis : int, optional
        The axis along which the series of a 2-d x lie (default 0: the columns).
    workers : int, optional
        Threads for a 2-d x, as scipy.fft counts them: None (the default) is 1, -1 every core,
        -2 all but one. The results do not depend on it.

    Returns
    -------
    Channel
        (line, slope, sigma, bands): new float64 arrays shaped as x (Series for a Series, named
        '<name>_channel', '_slope', '_sigma'), and a list of (upper, lower) per factor above 0.

    Raises
    ------
    TypeError
        An entry of x that is not a real number, or a window or degree that is not an integer.
    ValueError
        degree outside 0 to 8, a window outside degree + 1 to len(x), factors out of range,
        nan_policy='omit', or under 'raise' a missing value.
    MemoryError
        The library could not obtain its working storage; nothing was computed.

    Warns
    -----
    MissingValueWarning
        Under nan_policy='propagate', x holds missing values.

    Notes
    -----
    Accuracy: the last value lies within 1e-11 of the window's spread (plus one unit in the last
    place) of a long-double fit, at any offset of the series; it agrees with numpy.polyfit on
    each window to rounding. Cost: about (2 degree + 6) window operations per value with sigma.

    Examples
    --------
    >>> regression_channel([1.0, 2.0, 3.0, 5.0], window=3).line.round(12).tolist()
    [nan, nan, 3.0, 4.833333333333]
    """
    data = read_panel(x, "x", axis)
    terms = as_integer(degree, "degree") + 1
    if not 1 <= terms <= 9:
        raise ValueError(f"degree must be between 0 and 8, got {terms - 1}")
    width = _window_of(window, data.values.shape[-1], least=terms)
    factor_values = read_factors(factors, "regression_channel", allow_none=True)
    _policy(data, nan_policy, "regression_channel")
    line, slope, sigma, upper, lower, *counted = _quillane.regression_channel(
        _series_of(data), width, terms - 1, [f for f in factor_values if f > 0.0],
        worker_count(workers))
    _warn_counted(data, nan_policy, counted, "the channel NaN in every window that holds one")
    shape = data.values.shape
    upper = upper.reshape((len(upper),) + shape)
    lower = lower.reshape((len(lower),) + shape)
    return Channel(data.like(line.reshape(shape), "channel"),
                   data.like(slope.reshape(shape), "slope"),
                   data.like(sigma.reshape(shape), "sigma"),
                   _drawn(data, factor_values, upper, lower))


class _Stream:
    """A streaming state: values pushed one at a time (update) or many (update_many), each step
    bit for bit the batch function's value at that index. Copy it (copy.copy, pickle) to keep a
    snapshot; a missing value (NaN) spreads as the batch function spreads it."""

    def _start(self, kind, window, degree, factors, block):
        self._core = _quillane.Stream(kind, window, degree, factors, block)

    @property
    def count(self):
        """Values pushed so far."""
        return self._core.newest()[0]

    def __getstate__(self):
        return {"arguments": self._core.arguments(), "state": self._core.state(),
                **{k: v for k, v in self.__dict__.items() if k != "_core"}}

    def __setstate__(self, saved):
        saved = dict(saved)
        kind, window, degree, factors, block = saved.pop("arguments")
        state = saved.pop("state")
        self.__dict__.update(saved)
        self._start(kind, window, degree, factors, block)
        self._core.restore(state)

    def __copy__(self):
        other = type(self).__new__(type(self))
        other.__setstate__(self.__getstate__())
        return other

    def __deepcopy__(self, memo):
        return self.__copy__()

    def _values(self, values, name="values"):
        array = np.ascontiguousarray(np.asarray(values, dtype=np.float64))
        if array.ndim != 1:
            raise ValueError(f"{name} must be one-dimensional, got {array.ndim} dimensions")
        return array


class OneSidedTrendStream(_Stream):
    """hp_trend_one_sided one value at a time: update(v) returns the trend's newest value, at O(1)
    per value. lamb (the first positional argument) or period= as for hp_trend_one_sided."""

    def __init__(self, lamb=None, *, period=None):
        self._start(_quillane.STREAM_ONE_SIDED_TREND, 0, 0, [],
                    smoothing_block("OneSidedTrendStream", period, lamb))

    def update(self, value):
        return self._core.push(as_real(value, "value"), 0.0)[1]

    def update_many(self, values):
        return self._core.push_many(self._values(values), None)[1]


class RollingTrendStream(OneSidedTrendStream):
    """hp_trend_rolling one value at a time (NaN until `window` values have arrived), about
    `window` operations per value."""

    def __init__(self, lamb=None, window=None, *, period=None):
        if window is None:
            raise TypeError("RollingTrendStream needs window=")
        width = as_integer(window, "window")
        if width < 2:
            raise ValueError(f"window must be at least 2, got {width}")
        self._start(_quillane.STREAM_ROLLING_TREND, width, 0, [],
                    smoothing_block("RollingTrendStream", period, lamb))


class BandsStream(_Stream):
    """sigma_bands(..., window=w) one value at a time. With mean=False (the default) each
    update takes the centre line's value too, update(value, centre); with mean=True the bands
    lie around the window's own mean. update returns a BandsPoint."""

    def __init__(self, window, factors=(2.0,), *, mean=False):
        width = as_integer(window, "window")
        if width < 1:
            raise ValueError(f"window must be at least 1, got {width}")
        self._mean = bool(mean)
        self._start(_quillane.STREAM_MEAN_BANDS if mean else _quillane.STREAM_BANDS, width, 0,
                    read_factors(factors, "BandsStream"), None)

    def _centre(self, centre):
        if self._mean:
            if centre is not None:
                raise ValueError("a BandsStream with mean=True takes no centre")
            return 0.0
        if centre is None:
            raise TypeError("this BandsStream takes the centre line's value with every value")
        return as_real(centre, "centre")

    def update(self, value, centre=None):
        _, line, _, sigma, upper, lower = self._core.push(as_real(value, "value"),
                                                          self._centre(centre))
        return BandsPoint(line, sigma, upper, lower)

    def update_many(self, values, centres=None):
        values = self._values(values)
        if self._mean:
            self._centre(centres)
        elif centres is None:
            raise TypeError("this BandsStream takes the centre line's values with the values")
        else:
            centres = self._values(centres, "centres")
        _, line, _, sigma, upper, lower = self._core.push_many(values, centres)
        return BandsPoint(line, sigma, upper, lower)


class ChannelStream(_Stream):
    """regression_channel one value at a time; update returns a ChannelPoint."""

    def __init__(self, window, degree=1, factors=None):
        terms = as_integer(degree, "degree") + 1
        width = as_integer(window, "window")
        if not 1 <= terms <= 9:
            raise ValueError(f"degree must be between 0 and 8, got {terms - 1}")
        if width < terms:
            raise ValueError(f"window must be at least degree + 1 ({terms}), got {width}")
        self._start(_quillane.STREAM_CHANNEL, width, terms - 1,
                    read_factors(factors, "ChannelStream", allow_none=True), None)

    def update(self, value):
        _, line, slope, sigma, upper, lower = self._core.push(as_real(value, "value"), 0.0)
        return ChannelPoint(line, slope, sigma, upper, lower)

    def update_many(self, values):
        _, line, slope, sigma, upper, lower = self._core.push_many(self._values(values), None)
        return ChannelPoint(line, slope, sigma, upper, lower)
