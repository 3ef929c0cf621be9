"""What a function does with missing and non-finite input: the nan_policy argument.

'propagate' (the default) passes NaN and infinities into the computation under IEEE rules, as
the library does, so they spread into the results; missing entries (masked, pd.NA) enter as NaN,
and quillane.MissingValueWarning says how many there are and what they do to the result.
'raise' raises ValueError naming the first missing or non-finite value the function would read.
'omit' leaves missing values out: NaN, masked and pd.NA entries (infinities are values, not
gaps); each function states what that means for it, and one that cannot omit says so.
"""

import numpy as np

from ._warnings import MissingValueWarning, warn

POLICIES = ("propagate", "raise", "omit")


def check_policy(nan_policy, function, cannot_omit=None):
    """The policy, checked; `cannot_omit` is the reason a function has no 'omit', if it has none."""
    if nan_policy not in POLICIES:
        raise ValueError(f"nan_policy must be 'propagate', 'raise' or 'omit', got {nan_policy!r}")
    if nan_policy == "omit" and cannot_omit is not None:
        raise ValueError(f"{function} cannot omit missing values (nan_policy='omit'): "
                         f"{cannot_omit}; use nan_policy='propagate' or 'raise'")
    return nan_policy


def _first(flags):
    """The (k, i) or (i,) of the first set flag in row-major order of the values, or None."""
    found = np.flatnonzero(flags)
    if found.size == 0:
        return None
    return np.unravel_index(found[0], flags.shape)


def require_present(data, begin=0, end=None):
    """nan_policy='raise': every value in [begin, end) along the series present and finite."""
    values = data.values[..., begin:end]
    missing = None if data.missing is None else data.missing[..., begin:end]
    bad = ~np.isfinite(values)
    if missing is not None:
        bad |= missing
    where = _first(bad)
    if where is None:
        return
    k, i = (None, where[0]) if len(where) == 1 else where
    i += begin
    position = data.position(k, int(i))
    point = (int(k), int(i)) if k is not None else int(i)
    if data.missing is not None and data.missing[point]:
        shown = "missing"
    else:
        value = data.values[point]
        name = "nan" if np.isnan(value) else "inf" if value > 0 else "-inf"
        shown = f"not finite ({name})"
    raise ValueError(f"{position} is {shown}; nan_policy='raise' accepts finite values only")


def gaps(data):
    """nan_policy='omit': the entries left out (NaN, masked, pd.NA), or None when there are none."""
    absent = np.isnan(data.values)
    if data.missing is not None:
        absent |= data.missing
    return absent if absent.any() else None


def missing_count(data, begin=0, end=None):
    """(missing values, the series that hold one) in [begin, end) along the series; the series
    are indices into a panel, [0] for a single series. Missing entries hold NaN among the
    values, and one NaN makes the sum NaN, so an argument with none costs one sum."""
    values = data.values[..., begin:end]
    with np.errstate(all="ignore"):  # overflow to inf, or inf - inf, is no gap
        if not np.isnan(values.sum()):
            return 0, []
    absent = np.isnan(values)
    return int(absent.sum()), np.flatnonzero(np.atleast_2d(absent).any(axis=-1)).tolist()


def missing_count_from_trend(data, trend):
    """missing_count(data) for a trend that one missing value makes NaN throughout (the trend
    of a series couples every value): only the series whose trend starts or ends in NaN are
    looked at, so a panel with none missing costs no pass over its values."""
    if trend.shape[-1] == 0:
        return 0, []
    suspect = np.atleast_1d(np.isnan(trend[..., 0]) | np.isnan(trend[..., -1]))
    if not suspect.any():
        return 0, []
    rows = np.flatnonzero(suspect)
    per_series = np.isnan(np.atleast_2d(data.values)[rows]).sum(axis=-1)
    return int(per_series.sum()), rows[per_series > 0].tolist()


def warn_missing(data, count, series, effect, remedy, holder=None):
    """MissingValueWarning for `count` missing values in `series` (indices) of the argument:
    what they do under 'propagate' (`effect`, with "{series}" where a panel names its affected
    series) and what to do instead (`remedy`). `holder` replaces "<name> holds"."""
    if count == 0:
        return
    values = "1 missing value" if count == 1 else f"{count} missing values"
    where = ""
    if data.is_panel:
        where = (f" in {len(series)} of its {data.values.shape[0]} series (first: "
                 f"{data.label(series[0])})")
    effect = effect.format(series=" of those series" if data.is_panel else "")
    holder = holder or f"{data.name} holds"
    warn(f"{holder} {values} (NaN, masked or pd.NA){where}: under "
         f"nan_policy='propagate', the default, missing values make {effect}; {remedy}",
         MissingValueWarning)


def apply_policy(data, nan_policy, begin=0, end=None, spread=None):
    """The gaps to omit (None for none), after checking the input for 'raise'. Under
    'propagate', `spread` is (effect, remedy) for the warning about missing values in
    [begin, end)."""
    if nan_policy == "propagate" and spread is not None:
        warn_missing(data, *missing_count(data, begin, end), *spread)
    if nan_policy == "raise":
        require_present(data, begin, end)
        return None
    if nan_policy == "omit":
        return gaps(data)
    return None
