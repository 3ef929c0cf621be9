"""Arguments in, results out: array-likes to the library's series, and results back to pandas."""

import operator

import numpy as np

try:
    import pandas as _pandas
except ImportError:  # pandas is optional: without it every result is a numpy array
    _pandas = None

_REAL_KINDS = "biuf"  # bool, signed and unsigned integer, floating point
_INT64_MIN, _INT64_MAX = -(2**63), 2**63 - 1


def as_series(values, name):
    """`values` as a one-dimensional, C-contiguous, aligned float64 array.

    An array that already is one is returned as it is, without a copy; anything else that
    numpy reads as real numbers is converted into a new array.
    """
    array = np.asarray(values)
    if array.dtype.kind not in _REAL_KINDS:
        if array.dtype.kind != "O":
            raise TypeError(f"{name} must hold real numbers, got dtype {array.dtype}")
        try:
            array = array.astype(np.float64)
        except (TypeError, ValueError):
            raise TypeError(f"{name} must hold real numbers") from None
    if array.ndim != 1:
        raise ValueError(f"{name} must be one-dimensional, got {array.ndim} dimensions")
    return np.require(array, dtype=np.float64, requirements=("C", "A"))


def as_integer(value, name):
    """An integer argument; values beyond 64 bits are clamped, the range checks reject them."""
    try:
        integer = operator.index(value)
    except TypeError:
        raise TypeError(f"{name} must be an integer, got {type(value).__name__}") from None
    return min(max(integer, _INT64_MIN), _INT64_MAX)


def finite_only(nan_policy):
    """Whether non-finite input is rejected: nan_policy 'raise', rather than 'propagate'."""
    if nan_policy == "propagate":
        return False
    if nan_policy == "raise":
        return True
    raise ValueError(f"nan_policy must be 'propagate' or 'raise', got {nan_policy!r}")


def is_pandas_series(values):
    return _pandas is not None and isinstance(values, _pandas.Series)


def like(result, original, suffix):
    """`result` as a Series on the index of `original` when that is a pandas Series, named
    `<name>_<suffix>` (or `suffix` alone for an unnamed Series), as statsmodels names them."""
    if not is_pandas_series(original):
        return result
    name = suffix if original.name is None else f"{original.name}_{suffix}"
    return _pandas.Series(result, index=original.index, name=name)


def windows_like(result, original, window):
    """Rolling trends as a DataFrame when `original` is a pandas Series: one row per window,
    labelled like pandas' rolling results by the window's last observation, one column per
    position in the window."""
    if not is_pandas_series(original):
        return result
    return _pandas.DataFrame(result, index=original.index[window - 1:])


def components_table_type():
    """pandas.DataFrame, for the table of harmonics; ImportError when pandas is missing."""
    if _pandas is None:
        raise ImportError("harmonic_model(..., components=True) returns a pandas DataFrame: "
                          "install pandas")
    return _pandas.DataFrame
