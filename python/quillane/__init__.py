"""Quillane: bit-exact numerical routines for trend analysis of time series.

Functions
---------
hp_weight           lambda of a cut-off period (any real period of 2 or more)
hp_period           the cut-off period of a lambda
ravn_uhlig_lambda   lambda from the observations per year (1600 * (per_year / 4)**4)
hp_trend            the Hodrick-Prescott trend (hp_trend(x, lamb) as statsmodels, or period=)
hp_filter           (cycle, trend), as statsmodels' hpfilter
hp_trend_one_sided  value i: the last value of the trend of x[:i + 1]
hp_trend_rolling    value i: the last value of the trend of the window ending at i
hp_trend_windows    every window's whole trend, one row per window
harmonic_model      the mean plus a number of sinusoids (components=True: their table)
sigma_bands         band pairs at multiples of the RMS deviation from a centre line
                    (window=: over a trailing window, never repainting)
poly_fit            least-squares polynomial over a segment
regression_channel  the least-squares polynomial of each trailing window: last value, slope,
                    residual sigma and bands

Streams (update(value), update_many(values); copy or pickle to snapshot)
-------
OneSidedTrendStream, RollingTrendStream, BandsStream, ChannelStream: the newest value of
hp_trend_one_sided, hp_trend_rolling, sigma_bands(window=) and regression_channel, one value
at a time, bit for bit the batch function's value at that index.

Each function's help states its whole contract: parameters, results, errors and warnings.

Arguments and results
---------------------
A series is any array-like of real numbers (int, float, bool; lists of Python ints too), a
numpy masked array or a pandas Series; the trend functions other than hp_trend_windows take a
DataFrame (every column a series, filtered in one call) or a 2-d array with axis=. Results are
new float64 arrays, bit for bit those of the C library on every call, thread and process; a
Series gives Series on its index (named '<name>_trend', '<name>_cycle', ... as statsmodels
names them), a DataFrame a DataFrame. The values are taken as evenly spaced samples: an index
is carried into the results, never read (restore dropped dates with Series.asfreq).

Missing values
--------------
NaN, masked entries, pd.NA (nullable Int64, Float64, boolean) and None are missing values,
never read as their fill values. nan_policy='propagate' (the default, as in scipy) lets them
spread as NaN through the result and warns with MissingValueWarning, which counts them;
nan_policy='omit' leaves them out (the trend functions bridge the gaps inside each series'
span, from its first to its last present value, and keep the values outside it missing, as
the quillane command's --missing omit does; sigma_bands takes sigma over the pairs present);
nan_policy='raise' refuses them with ValueError naming the first.

Errors and warnings
-------------------
Arguments out of the contract raise ValueError, or TypeError for the wrong kind of value (an
entry that is not a real number is named by position, label and column), before the library
is called; the library's failure to obtain working storage raises MemoryError. Warnings, all
subclasses of QuillaneWarning: ConditioningWarning (a request answered with fewer than 8
significant digits), MissingValueWarning (missing values spreading under 'propagate'), and
QuillaneWarning itself (a harmonic tolerance of 2 or more, which runs no iteration). They come
from the caller's line; warnings.simplefilter("error", quillane.QuillaneWarning) makes them
errors.

Long calls
----------
A call into the library runs to its end: Ctrl-C is seen when it returns, except in
harmonic_model, which Ctrl-C stops within about a tenth of a second. Most calls are linear in the
data. harmonic_model (up to 5001 passes over x per harmonic) and hp_trend_rolling and
hp_trend_windows (about `window` operations per value) can take long; requests out of all
proportion (past 2**37 value passes, or 2**37 window values) are refused with ValueError. The
library runs with the interpreter lock released, so calls from several threads run in
parallel, and workers= spreads a panel over threads.

Dask and xarray
---------------
A dask array, DataFrame or Series gives the same lazy type, and an xarray DataArray or Dataset
(dim= names the time dimension) keeps its dims, coords and attributes, lazily when Dask-backed;
every series bit for bit the in-memory call. Neither package is imported until such an object
is passed (docs/dask.md).
"""

from ._quillane import library_version as __version__
from ._conventions import hp_period, hp_weight, ravn_uhlig_lambda
from ._routines import harmonic_model, poly_fit, sigma_bands
from ._realtime import (BandsPoint, BandsStream, Channel, ChannelPoint, ChannelStream,
                        OneSidedTrendStream, RollingTrendStream, regression_channel)
from ._trend import hp_filter, hp_trend, hp_trend_one_sided, hp_trend_rolling, hp_trend_windows
from ._warnings import ConditioningWarning, MissingValueWarning, QuillaneWarning

__all__ = ["hp_weight", "hp_period", "ravn_uhlig_lambda", "hp_trend", "hp_filter",
           "hp_trend_one_sided", "hp_trend_rolling", "hp_trend_windows", "harmonic_model",
           "sigma_bands", "poly_fit",
           "QuillaneWarning", "ConditioningWarning", "MissingValueWarning",
           "regression_channel", "OneSidedTrendStream", "RollingTrendStream", "BandsStream",
           "ChannelStream", "Channel", "BandsPoint", "ChannelPoint"]
