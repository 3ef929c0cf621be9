"""The public functions of the quillane package.

Every function takes its series as any one-dimensional array-like of real numbers; a C-contiguous
float64 numpy array is used as it is, anything else is converted to one. Results are new float64
arrays; when the series is a pandas Series, they are Series on its index, named like statsmodels
names its results. Out-of-contract arguments raise ValueError (TypeError for a non-integer count)
before the library is called; the library's failure to obtain working storage raises MemoryError.
A request that the library answers with fewer than 8 significant digits (a long cut-off period,
a high degree far from index 0) issues quillane.ConditioningWarning before the call; a filter
that makes it an error stops the call.
The library runs with the interpreter lock released, so calls from several threads run in
parallel. Results are defined to the last bit: the same arguments give the same bits on every
call, in every thread and every process.

nan_policy: 'propagate' (the default) passes NaN and infinities into the computation under IEEE
rules, as the library does, so they spread into the results; 'raise' raises ValueError naming
the first non-finite value that the function would read.
"""

from . import _quillane
from ._arrays import (as_integer, as_series, components_table_type, finite_only, like,
                      windows_like)


def hp_weight(period):
    """The Hodrick-Prescott smoothing weight lambda for a cut-off period.

    lambda = 1 / (16 sin^4(pi / period)), the weight at which the filter's gain for a cycle of
    `period` samples is one half; it grows about as period**4 (period 40 gives 1649.3, near the
    customary 1600 for quarterly data).

    period: integer, 2 <= period <= 2**31 - 1, in samples.

    Example:

    >>> hp_weight(6)
    1.0000000000000004
    """
    return _quillane.hp_weight(as_integer(period, "period"))


def hp_trend(x, period, *, nan_policy="propagate"):
    """The Hodrick-Prescott trend of `x` for a cut-off period.

    The trend minimises sum (x - trend)**2 + lambda * sum (second difference of trend)**2 with
    lambda = hp_weight(period), solved exactly (a banded factorisation in linear time).

    x: at least 2 values. period: integer, 2 <= period <= 2**31 - 1.
    Returns a new array as long as x; for a pandas Series, a Series named '<name>_trend'.

    Example:

    >>> hp_trend([1, 2, 4, 3, 5], period=6).round(3).tolist()
    [1.083, 2.167, 3.167, 3.833, 4.75]
    """
    series = as_series(x, "x")
    trend = _quillane.hp_trend(series, as_integer(period, "period"), finite_only(nan_policy))
    return like(trend, x, "trend")


def hp_filter(x, period, *, nan_policy="propagate"):
    """The Hodrick-Prescott decomposition of `x`: (cycle, trend), as statsmodels' hpfilter.

    trend is hp_trend(x, period) and cycle = x - trend, so the result equals
    statsmodels.tsa.filters.hp_filter.hpfilter(x, lamb=hp_weight(period)) up to that solver's
    rounding.

    x: at least 2 values. period: integer, 2 <= period <= 2**31 - 1.
    Returns two new arrays as long as x; for a pandas Series, Series named '<name>_cycle' and
    '<name>_trend'.

    Example:

    >>> cycle, trend = hp_filter([1, 2, 4, 3, 5], period=6); cycle.round(3).tolist()
    [-0.083, -0.167, 0.833, -0.833, 0.25]
    """
    series = as_series(x, "x")
    trend = _quillane.hp_trend(series, as_integer(period, "period"), finite_only(nan_policy))
    cycle = series - trend
    return like(cycle, x, "cycle"), like(trend, x, "trend")


def hp_trend_windows(x, period, window, *, nan_policy="propagate"):
    """The Hodrick-Prescott trends of every window of `window` consecutive values of `x`.

    The weight is computed once, and every window is filtered with that one prepared block:
    row i is the trend of x[i : i + window], bit for bit hp_trend(x[i : i + window], period).

    x: at least 2 values. period: integer, 2 <= period <= 2**31 - 1.
    window: integer, 2 <= window <= len(x).
    Returns a new C-ordered array of shape (len(x) - window + 1, window). For a pandas Series,
    a DataFrame with the same rows, each labelled (as pandas labels rolling results) by the
    index of its window's last value, and columns 0 ... window - 1, the position in the window.

    Example:

    >>> hp_trend_windows([1, 2, 4, 3, 5, 4], period=6, window=5).shape
    (2, 5)
    """
    series = as_series(x, "x")
    window = as_integer(window, "window")
    trends = _quillane.hp_trend_windows(series, as_integer(period, "period"), window,
                                        finite_only(nan_policy))
    return windows_like(trends, x, window)


def harmonic_model(x, harmonics, tolerance=1e-6, *, nan_policy="propagate", components=False):
    """`x` modelled as its mean plus `harmonics` sinusoids, found one after another.

    Each harmonic's frequency is estimated by the Quinn-Fernandes iteration on what the model
    does not yet explain, then a constant, a cosine and a sine at that frequency are fitted by
    least squares and added to the model, which is evaluated at the indices 0 ... len(x) - 1.
    The iteration stops once a pass changes its coefficient by `tolerance` or less (a tolerance
    of 2 or more runs no pass: frequency 0), after at most 5001 passes per harmonic.
    When the fit explains less than a quarter of what remains and the periodogram of the
    remainder peaks clearly elsewhere, the iteration is run again from that peak (see the
    library reference for the exact rule). A failed fit (no dominant frequency, as for a
    constant series) makes every value NaN.

    x: at least 2 values when harmonics >= 1 (any length for 0). harmonics: integer,
    0 <= harmonics <= 2**31 - 1; 0 gives the mean everywhere. tolerance: a finite float, 0 or
    more (NaN would run no pass unnoticed, and no pass can meet a negative one); 2 or more
    issues quillane.QuillaneWarning.
    Returns a new array as long as x; for a pandas Series, a Series named '<name>_model'.
    components=True returns (model, table) instead, the table a pandas DataFrame (pandas is
    then required) with one row per harmonic in the order fitted, indexed 1, 2, ...: frequency
    (radians per sample), period (samples), offset, cos_amplitude, sin_amplitude, amplitude,
    phase (a cos(k w) + b sin(k w) = amplitude cos(k w - phase)), variance_share (the share of
    the remaining variance the harmonic explains), passes, restart_passes and restarted.

    Example:

    >>> harmonic_model([1, 2, 4], harmonics=0).tolist()
    [2.333333333333333, 2.333333333333333, 2.333333333333333]
    """
    series = as_series(x, "x")
    count = as_integer(harmonics, "harmonics")
    if not components:
        model = _quillane.harmonic_model(series, count, float(tolerance), finite_only(nan_policy))
        return like(model, x, "model")
    table_type = components_table_type()
    model, columns = _quillane.harmonic_components(series, count, float(tolerance),
                                                   finite_only(nan_policy))
    table = table_type(columns, index=range(1, len(columns["frequency"]) + 1))
    table.index.name = "harmonic"
    return like(model, x, "model"), table


def sigma_bands(x, centre, factors, *, nan_policy="propagate"):
    """Band pairs around a centre line at multiples of the RMS deviation of `x` from it.

    sigma = sqrt(sum (x - centre)**2 / (len(x) + 1)) (the divisor is len(x) + 1), and for each
    factor f the pair (centre + f * sigma, centre - f * sigma).

    x, centre: the same length (0 gives empty bands); centre is any line, such as a trend.
    factors: a sequence of 2 or 3 numbers, each finite and greater than 0.
    Returns a list with one (upper, lower) pair of new arrays per factor, in the order of the
    factors; for a pandas Series x, Series on its index named '<name>_upper1', '<name>_lower1',
    '<name>_upper2', ... .

    Example:

    >>> sigma_bands([12, 11.5, 11, 11.5], [10, 10.5, 11, 11.5], (1, 2))[0][0].tolist()
    [11.0, 11.5, 12.0, 12.5]
    """
    series = as_series(x, "x")
    line = as_series(centre, "centre")
    try:
        factor_values = [float(f) for f in factors]
    except TypeError:
        raise TypeError("factors must be a sequence of 2 or 3 numbers") from None
    pairs = _quillane.sigma_bands(series, line, factor_values, finite_only(nan_policy))
    return [(like(upper, x, f"upper{k}"), like(lower, x, f"lower{k}"))
            for k, (upper, lower) in enumerate(pairs, start=1)]


def poly_fit(x, degree, first=0, span=None, *, nan_policy="propagate"):
    """The least-squares polynomial of `degree` over the segment x[first : first + span + 1].

    The abscissa is the index into x itself (first, first + 1, ...), neither shifted nor
    scaled, so the normal equations lose conditioning quickly with the degree and with large
    indices; well-conditioned fits agree with numpy.polyfit to rounding.

    x: at least 1 value. degree: integer, 0 <= degree <= 8. first: integer,
    0 <= first < len(x). span: the segment covers span + 1 values, first + span < len(x);
    None reaches the end of x. The segment needs at least degree + 1 values.
    Returns a new array as long as x holding the fitted values over the segment and NaN
    elsewhere; for a pandas Series, a Series named '<name>_fit'.

    Example:

    >>> poly_fit([1, 4, 2], degree=2).round(12).tolist()
    [1.0, 4.0, 2.0]
    """
    series = as_series(x, "x")
    span = None if span is None else as_integer(span, "span")
    fitted = _quillane.poly_fit(series, as_integer(degree, "degree"), as_integer(first, "first"),
                                span, finite_only(nan_policy))
    return like(fitted, x, "fit")
