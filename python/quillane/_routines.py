"""The quillane package's functions beside the trend filter: the smoothing weight, the harmonic
model, deviation bands and polynomial regression.

Every function takes its series as any one-dimensional array-like of real numbers; a C-contiguous
float64 numpy array is used as it is, anything else is converted to one (masked entries and
pd.NA are missing values, see nan_policy). Results are new float64 arrays; when the series is a
pandas Series, they are Series on its index, named like statsmodels names its results.
Out-of-contract arguments raise ValueError (TypeError for a non-integer count) before the
library is called; the library's failure to obtain working storage raises MemoryError.
A request that the library answers with fewer than 8 significant digits (a long cut-off period,
a high degree far from index 0) issues quillane.ConditioningWarning before the call; a filter
that makes it an error stops the call. The
library runs with the interpreter lock released, so calls from several threads run in
parallel. Results are defined to the last bit: the same arguments give the same bits on every
call, in every thread and every process.

nan_policy: 'propagate' (the default), 'raise' or 'omit', as quillane._missing describes.
"""


import numpy as np

from . import _harmonic, _quillane
from ._arrays import as_integer, as_real, is_pandas_series, pandas_frame_type, read_series
from ._docs import shared_sections
from ._lazy import accepts_lazy
from ._missing import apply_policy, check_policy, missing_count, warn_missing
from ._realtime import read_factors, rolling_sigma_bands

# Passes the frequency iteration may run for one harmonic.
_MOST_PASSES = 5001
# Harmonic models whose worst case (every harmonic running every pass over every value) passes
# this many values would run for more than minutes (about 3 ns a value pass), and are refused;
# Ctrl-C stops the ones that run.
HARMONIC_VALUES_LIMIT = 2**37


def _harmonic_cost(n, harmonics):
    if n >= 2 and harmonics > n // 2:
        raise ValueError(f"harmonics {harmonics}: a series of {n} values carries at most "
                         f"{n // 2} sinusoids")
    if harmonics * n * _MOST_PASSES > HARMONIC_VALUES_LIMIT:
        raise ValueError(
            f"harmonics {harmonics} over {n} values may take up to "
            f"{harmonics * n * _MOST_PASSES:.3g} value passes, more than the "
            f"{HARMONIC_VALUES_LIMIT:.3g} a call may take (many minutes of computation); ask for "
            "fewer harmonics or a shorter series")


@accepts_lazy("series")
@shared_sections
def harmonic_model(x, harmonics, tolerance=1e-6, *, nan_policy="propagate", components=False,
                   method="iteration", horizon=0, reference=None):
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

    Parameters
    ----------
$one_series
        At least 2 values when harmonics >= 1 (any length for 0), evenly spaced.
    harmonics : int
        0 <= harmonics <= len(x) // 2 (the sinusoids a series can carry); 0 gives the mean
        everywhere.
    tolerance : float, optional
        Finite, 0 or more (default 1e-6); NaN would run no pass unnoticed, and no pass can meet
        a negative one.
    nan_policy : {'propagate', 'raise', 'omit'}, optional
        'propagate' (the default): a missing value makes every model value NaN, with a
        MissingValueWarning. 'raise': ValueError naming the first missing or non-finite value.
        'omit' (method='ml' only): the fit uses the present samples alone (at least
        3 harmonics + 1 of them), and the model is written at every index, gaps included.
    components : bool, optional
        False (the default) returns the model alone; True returns (model, table).
    method : {'iteration', 'ml'}, optional
        'iteration' (the default): the model of the frequency iteration, bit for bit.
        'ml': that model refined by joint least squares of every harmonic's frequency, cosine
        and sine amplitude and one constant (the maximum-likelihood fit in white noise; see
        the library reference for every step); needs len(x) >= 3 harmonics + 1, else, or for
        a series with missing values under 'propagate', it is the iteration's.
    horizon : int, optional
        0 (the default), or the number of samples past the last to forecast: the model is
        then continued over len(x) + horizon indices. For a Series the index is extended by
        its constant integer step, its dated frequency (its own or inferred) or one period;
        any other index is refused.
    reference : index label or int, optional
        With components=True, adds the columns reference_phase (the phase at the reference:
        amplitude cos(w (k - r) - reference_phase)) and next_peak (samples from the
        reference to the harmonic's next maximum). A label of x's index for a Series, a
        sample position otherwise.

    Returns
    -------
    model : ndarray or Series
        A new float64 array as long as x (plus horizon); for a Series, a Series on its index
        (extended by horizon labels) named '<name>_model'.
    table : pandas DataFrame
        Only with components=True (pandas is then required): one row per harmonic in the
        order fitted, indexed 1, 2, ... (index name 'harmonic'), with columns frequency
        (radians per sample), period (samples), offset, cos_amplitude, sin_amplitude,
        amplitude, phase (a cos(k w) + b sin(k w) = amplitude cos(k w - phase)),
        variance_share (the share of the remaining variance the harmonic explains), passes,
        restart_passes and restarted; table.attrs['mean'] holds the model's mean and
        table.attrs['method'] the method, so that the model at any index k is
        mean + sum(offset + cos_amplitude cos(k frequency) + sin_amplitude sin(k frequency)).
        Under method='ml' every offset is 0 and variance_share is amplitude**2 / 2 over the
        series' centred mean square.

    Raises
    ------
    TypeError
        An entry of x that is not a real number (named by position, and by label for a
        Series), harmonics that is not an integer, or a tolerance that is not a real number.
    ValueError
        x of too few values or not one-dimensional, harmonics or tolerance out of range, a
        call whose worst case passes 2**37 values (see Notes), nan_policy='omit', or under
        'raise' a missing or non-finite value.
    MemoryError
        The library could not obtain its working storage; nothing was computed.
    ImportError
        components=True without pandas.

    Warns
    -----
    QuillaneWarning
        A tolerance of 2 or more, which runs no iteration; a Series on a dated index that
        misses steps (rows dropped), named with the fix: x.asfreq(freq) and nan_policy='omit'.
    MissingValueWarning
        Under nan_policy='propagate', x holds missing values; the message counts them.

    Notes
    -----
    A long call: up to 5001 passes over x per harmonic; Ctrl-C stops it within about a tenth
    of a second (KeyboardInterrupt). Calls whose worst case (harmonics * len(x) * 5001) passes
    2**37 values are refused.

    Examples
    --------
    >>> harmonic_model([1, 2, 4], harmonics=0).tolist()
    [2.333333333333333, 2.333333333333333, 2.333333333333333]
    """
    method = _harmonic.check_method(method)
    check_policy(nan_policy, "harmonic_model", cannot_omit=None if method == "ml" else (
        "the iteration needs every sample of its evenly spaced index; method='ml' fits the "
        "present samples only"))
    data = read_series(x, "x")
    count = as_integer(harmonics, "harmonics")
    tolerance = as_real(tolerance, "tolerance")
    ahead = _harmonic.check_horizon(horizon)
    _harmonic_cost(len(data.values), count)
    _harmonic.check_refinement_cost(method, len(data.values), count)
    if ahead and is_pandas_series(x):
        _harmonic.extended_labels(x, ahead)  # refuses an index that cannot be extended
    if reference is not None and not components:
        raise ValueError("reference names where the components' phases are measured: pass "
                         "components=True with it")
    position = (None if reference is None
                else _harmonic.reference_position(x, reference, len(data.values)))
    _harmonic.warn_dated_gaps(x)
    absent = apply_policy(data, nan_policy, spread=(
        "every model value NaN",
        "harmonic_model cannot omit them under method='iteration' (the iteration needs every "
        "sample of its evenly spaced index): fill them, pass method='ml' with "
        "nan_policy='omit' to fit the present samples, or nan_policy='raise' to refuse them"))
    omit = nan_policy == "omit" and absent is not None
    if omit and count > 0 and int((~absent).sum()) < 3 * count + 1:
        raise ValueError(f"x has {int((~absent).sum())} present values: fitting {count} "
                         f"harmonics to the present samples needs at least {3 * count + 1}")
    if method == "iteration" and not ahead and not components:
        return data.like(_quillane.harmonic_model(data.values, count, tolerance), "model")
    table_type = pandas_frame_type("harmonic_model(..., components=True)") if components else None
    model, forecast, mean, columns = _harmonic.fit(data, count, tolerance, method, ahead, omit)
    result = (_harmonic.with_forecast(data, model, forecast, "model") if ahead
              else data.like(model, "model"))
    if not components:
        return result
    table = table_type(columns, index=range(1, len(columns["frequency"]) + 1))
    table.index.name = "harmonic"
    table.attrs["mean"] = float(mean)
    table.attrs["method"] = method
    if position is not None:
        _harmonic.add_reference_columns(table, position)
    return result, table


def _aligned_centre(x, centre):
    """`centre` read on the index of `x` when both are Series; their labels must agree."""
    if not (is_pandas_series(x) and is_pandas_series(centre)):
        return centre
    if centre.index.equals(x.index):
        return centre
    if (x.index.is_unique and centre.index.is_unique and len(x.index) == len(centre.index)
            and x.index.isin(centre.index).all()):
        return centre.reindex(x.index)
    only_x = x.index.difference(centre.index)
    only_centre = centre.index.difference(x.index)
    raise ValueError(
        "centre's index does not match the index of x: "
        + ", ".join(part for part in (
            f"{len(only_x)} labels of x are not in centre (first {only_x[0]!r})" if len(only_x)
            else "",
            f"{len(only_centre)} labels of centre are not in x (first {only_centre[0]!r})"
            if len(only_centre) else "",
            "an index repeats labels" if not (len(only_x) or len(only_centre)) else "")
            if part))


def _omitted_bands(series, line, factors, absent):
    """Bands whose sigma is taken over the pairs in which both values are present and finite.

    The library gives the offsets factor * sigma directly when it is fed the deviations of
    those pairs and a centre of zeros (d - 0 is d, and 0 + offset is the offset), so each band
    is centre + offset rounded once, as the library forms it."""
    kept = ~absent
    if not kept.any():
        raise ValueError("sigma_bands has no pair of x and centre that are both present and "
                         "finite to take sigma over")
    deviations = np.ascontiguousarray(series[kept] - line[kept])
    zeros = np.zeros_like(deviations)
    pairs = _quillane.sigma_bands(deviations, zeros, factors)
    return [(line + upper[0], line - upper[0]) for upper, _ in pairs]


def _bands_kind(arguments):
    """Rolling bands (window=) take a panel along axis; the whole series' bands one series."""
    return "series" if arguments["window"] is None else "panel"


@accepts_lazy(_bands_kind, series=("x", "centre"), reach="window")
@shared_sections
def sigma_bands(x, centre, factors, *, window=None, nan_policy="propagate", axis=0,
                workers=None):
    """Band pairs around a centre line at multiples of the RMS deviation of `x` from it.

    sigma = sqrt(sum (x - centre)**2 / (len(x) + 1)) (the divisor is len(x) + 1), and for each
    factor f the pair (centre + f * sigma, centre - f * sigma).

    With window=w the bands are real-time bands that never repaint: at each i >= w - 1, sigma
    over the w values ending at i alone, sqrt(sum (x[j] - centre[j])**2 / (w + 1)), each
    window's sum formed afresh (no running sum: no drift at any offset; a window of exact zeros
    gives 0); NaN before the first full window, and a missing value (a rolling trend's warm-up
    as the centre included) spoils only the windows that hold it. centre=None then puts the
    bands around each window's own mean (sigma about it, taken in two passes: Bollinger bands
    with the divisor w + 1). x may then be a 2-d array or DataFrame of series along `axis`,
    all in one call.

    Parameters
    ----------
$one_series
        Any length (0 gives empty bands).
    centre : array-like or pandas Series
        Any line as long as x, such as its trend. When x and centre are both Series, centre
        is read on the index of x (in its order); labels that do not match are an error,
        never a pairing by position.
    factors : sequence of float
        1 to 3 numbers, each finite and 0 or more, one at least greater than 0; a factor of 0
        draws no pair (its pair is left out of the result).
    window : int, optional
        1 <= window <= len(x): sigma over the trailing window (see above). None (the default):
        sigma over the whole series.
    axis : int, optional
        With window=, the axis along which the series of a 2-d x (and centre) lie (default 0:
        the columns, as a DataFrame's).
    workers : int, optional
        With window=, threads for a 2-d x, as scipy.fft counts them: None (the default) is 1,
        -1 every core, -2 all but one. The results do not depend on it.
    nan_policy : {'propagate', 'raise', 'omit'}, optional
        'propagate' (the default): a missing value in x or centre makes sigma, and every band
        value, NaN, with a MissingValueWarning. 'raise': ValueError naming the first missing
        or non-finite value of x or centre. 'omit': sigma over the m pairs where x and centre
        are both finite (the divisor is m + 1), bands around every centre value.

    Returns
    -------
    bands : list of (upper, lower)
        One pair of new float64 arrays per factor greater than 0, in the order of the factors;
        for a Series x, Series on its index named '<name>_upper1', '<name>_lower1',
        '<name>_upper2', ..., numbered by the factor's place.

    Raises
    ------
    TypeError
        An entry of x or centre that is not a real number (named), or factors that are not a
        sequence of real numbers.
    ValueError
        x or centre not one-dimensional, lengths that differ, Series labels that do not
        match, factors out of range or not 1 to 3 of them, under 'raise' a missing or
        non-finite value, under 'omit' no pair present.
    MemoryError
        The library could not obtain its working storage; nothing was computed.

    Warns
    -----
    MissingValueWarning
        Under nan_policy='propagate', x or centre holds missing values; the message counts
        them.

    Notes
    -----
    Linear in the number of values: never a long call.

    Examples
    --------
    >>> sigma_bands([12, 11.5, 11, 11.5], [10, 10.5, 11, 11.5], (1, 2))[0][0].tolist()
    [11.0, 11.5, 12.0, 12.5]
    """
    if window is not None:
        return rolling_sigma_bands(x, None if centre is None else _aligned_centre(x, centre),
                                   factors, window, nan_policy, axis, workers)
    check_policy(nan_policy, "sigma_bands")
    data = read_series(x, "x")
    if centre is None:
        raise TypeError("sigma_bands needs a centre line (centre=None only with window=)")
    line = read_series(_aligned_centre(x, centre), "centre")
    factor_values = read_factors(factors, "sigma_bands", check=False)
    if len(line.values) != len(data.values):
        raise ValueError(f"centre must have the same length as x ({len(data.values)}), "
                         f"got {len(line.values)}")
    absent = None
    if nan_policy == "propagate":
        warn_missing(data, missing_count(data)[0] + missing_count(line)[0], [0],
                     "sigma, and with it every band value, NaN",
                     "pass nan_policy='omit' to take sigma over the pairs present, or "
                     "nan_policy='raise' to refuse them", holder="x and centre hold")
    if nan_policy == "omit":
        absent = ~(np.isfinite(data.values) & np.isfinite(line.values))
        if not absent.any():
            absent = None
    else:
        apply_policy(data, nan_policy)
        apply_policy(line, nan_policy)
    if absent is None:
        pairs = _quillane.sigma_bands(data.values, line.values, factor_values)
    else:
        pairs = _omitted_bands(data.values, line.values, factor_values, absent)
    places = [k for k, f in enumerate(factor_values, start=1) if f > 0.0]
    return [(data.like(upper, f"upper{k}"), data.like(lower, f"lower{k}"))
            for k, (upper, lower) in zip(places, pairs)]


@accepts_lazy("series")
@shared_sections
def poly_fit(x, degree, first=0, span=None, *, nan_policy="propagate"):
    """The least-squares polynomial of `degree` over the segment x[first : first + span + 1].

    The abscissa is the index into x itself (first, first + 1, ...), neither shifted nor
    scaled, so the normal equations lose conditioning quickly with the degree and with large
    indices; well-conditioned fits agree with numpy.polyfit to rounding.

    Parameters
    ----------
$one_series
        At least 1 value.
    degree : int
        0 <= degree <= 8; the segment needs at least degree + 1 values.
    first : int, optional
        The segment's first index, 0 <= first < len(x) (default 0).
    span : int, optional
        The segment covers span + 1 values, first + span < len(x); None (the default)
        reaches the end of x.
    nan_policy : {'propagate', 'raise'}, optional
        'propagate' (the default): a missing value inside the segment makes every fitted
        value NaN, with a MissingValueWarning. 'raise': ValueError naming the first missing
        or non-finite value of the segment (values outside it are never read). 'omit' is
        refused: the fit's sums run over every index of the segment.

    Returns
    -------
    fit : ndarray or Series
        A new float64 array as long as x holding the fitted values over the segment and NaN
        elsewhere; for a Series, a Series on its index named '<name>_fit'.

    Raises
    ------
    TypeError
        An entry of x that is not a real number (named by position, and by label for a
        Series), or a degree, first or span that is not an integer.
    ValueError
        x empty or not one-dimensional, degree, first or span out of range, a segment too
        short for the degree, nan_policy='omit', or under 'raise' a missing or non-finite
        value in the segment.
    MemoryError
        The library could not obtain its working storage; nothing was computed.

    Warns
    -----
    ConditioningWarning
        The degree and the segment's last index give a fit of fewer than 8 significant
        digits.
    MissingValueWarning
        Under nan_policy='propagate', the segment holds missing values; the message counts
        them.

    Notes
    -----
    Linear in the segment's length: never a long call.

    Examples
    --------
    >>> poly_fit([1, 4, 2], degree=2).round(12).tolist()
    [1.0, 4.0, 2.0]
    """
    check_policy(nan_policy, "poly_fit",
                 cannot_omit="the fit's sums run over every index of the segment")
    data = read_series(x, "x")
    start = as_integer(first, "first")
    span = None if span is None else as_integer(span, "span")
    fitted = _quillane.poly_fit(data.values, as_integer(degree, "degree"), start, span)
    end = len(data.values) if span is None else start + span + 1
    apply_policy(data, nan_policy, start, end, spread=(
        "every fitted value NaN (these lie in the segment fitted)",
        "poly_fit cannot omit them (its sums run over every index of the segment): fill them, "
        "fit a segment without them, or pass nan_policy='raise' to refuse them"))
    return data.like(fitted, "fit")
