"""Arguments in, results out: array-likes to the library's series, and results back to pandas.

A series argument becomes float64 values and a record of its missing entries: masked entries of
a numpy masked array, pd.NA in pandas' nullable dtypes, and None or pd.NA among objects are
missing. They are never read as their fill values: the values hold NaN there, and the missing
policy (quillane._missing) decides what a function does with them.
"""

import operator
import os

import numpy as np

try:
    import pandas as _pandas
except ImportError:  # pandas is optional: without it every result is a numpy array
    _pandas = None

_REAL_KINDS = "biuf"  # bool, signed and unsigned integer, floating point
_INT64_MIN, _INT64_MAX = -(2**63), 2**63 - 1


def is_pandas_series(values):
    return _pandas is not None and isinstance(values, _pandas.Series)


def is_pandas_frame(values):
    return _pandas is not None and isinstance(values, _pandas.DataFrame)


def _is_missing_object(value):
    if value is None or value is np.ma.masked:
        return True
    return _pandas is not None and value is _pandas.NA


def _objects_as_floats(array, name):
    """An object array as float64 and its missing entries (None, pd.NA, np.ma.masked)."""
    missing = np.fromiter((_is_missing_object(v) for v in array.ravel()), dtype=bool,
                          count=array.size).reshape(array.shape)
    try:
        values = np.where(missing, np.nan, array).astype(np.float64)
    except (TypeError, ValueError):
        raise TypeError(f"{name} must hold real numbers") from None
    return values, missing


def _pandas_as_floats(values, name):
    """A Series or DataFrame as float64 and its missing entries (pd.NA of nullable dtypes)."""
    series = is_pandas_series(values)
    columns = [(values.name, values.dtype)] if series else list(values.dtypes.items())
    types = _pandas.api.types
    for column, dtype in columns:
        if not (types.is_numeric_dtype(dtype) or types.is_bool_dtype(dtype) or dtype == object):
            raise TypeError(f"{name} must hold real numbers, got dtype {dtype}"
                            + ("" if series else f" in column {column!r}"))
    if any(dtype == object for _, dtype in columns):
        return _objects_as_floats(values.to_numpy(dtype=object), name)
    if any(isinstance(dtype, _pandas.api.extensions.ExtensionDtype) for _, dtype in columns):
        missing = values.isna().to_numpy()
        floats = values.to_numpy(dtype=np.float64, na_value=np.nan)
        return floats, (missing if missing.any() else None)
    return values.to_numpy(dtype=np.float64), None


def _as_floats(values, name):
    """(float64 array, missing entries or None) for any array-like of real numbers."""
    if is_pandas_series(values) or is_pandas_frame(values):
        return _pandas_as_floats(values, name)
    if isinstance(values, np.ma.MaskedArray):
        data, mask = np.ma.getdata(values), np.ma.getmaskarray(values)
        if data.dtype.kind == "O":
            floats, missing = _objects_as_floats(np.where(mask, None, data), name)
            return floats, (missing if missing.any() else None)
        if data.dtype.kind not in _REAL_KINDS:
            raise TypeError(f"{name} must hold real numbers, got dtype {data.dtype}")
        if not mask.any():
            return np.asarray(data, dtype=np.float64), None
        return np.where(mask, np.nan, data.astype(np.float64)), mask
    array = np.asarray(values)
    if array.dtype.kind == "O":
        floats, missing = _objects_as_floats(array, name)
        return floats, (missing if missing.any() else None)
    if array.dtype.kind not in _REAL_KINDS:
        raise TypeError(f"{name} must hold real numbers, got dtype {array.dtype}")
    return array, None


class Data:
    """One series (values of shape (n,)) or a panel of series (shape (K, n), series along the
    last axis), with its missing entries and what it takes to give results back in the form of
    the argument: a Series on its index, a DataFrame with its columns, or an array with the
    series along the caller's axis.
    """

    def __init__(self, original, name, values, missing, axis):
        self.original = original
        self.name = name
        self.values = values
        self.missing = missing
        self.axis = axis

    @property
    def is_panel(self):
        return self.values.ndim == 2

    def label(self, k):
        """How an error names series k of a panel."""
        if is_pandas_frame(self.original):
            labels = self.original.columns if self.axis == 0 else self.original.index
            return f"{self.name}[{labels[k]!r}]"
        return f"series {k} of {self.name}"

    def position(self, k, i):
        """How an error names value i of series k (k is None for a single series)."""
        if k is None:
            return f"{self.name}[{i}]"
        if is_pandas_frame(self.original):
            return f"{self.label(k)}[{i}]"
        where = [k] * 2
        where[self.axis] = i
        return f"{self.name}[{where[0]}, {where[1]}]"

    def like(self, result, suffix):
        """`result` (shaped as the values) in the form of the argument. pandas results are named
        `<name>_<suffix>` (`suffix` alone when unnamed), as statsmodels names them."""
        original = self.original
        if is_pandas_series(original):
            name = suffix if original.name is None else f"{original.name}_{suffix}"
            return _pandas.Series(result, index=original.index, name=name)
        if not self.is_panel:
            return result
        if is_pandas_frame(original):
            labels = original.columns if self.axis == 0 else original.index
            names = [suffix if c is None else f"{c}_{suffix}" for c in labels]
            if self.axis == 0:
                return _pandas.DataFrame(result.T, index=original.index, columns=names)
            return _pandas.DataFrame(result, index=names, columns=original.columns)
        return np.moveaxis(result, -1, self.axis)

    def windows_like(self, result, window):
        """Per-window trends (one row per window) as a DataFrame for a Series: each row labelled,
        as pandas labels rolling results, by its window's last observation, one column per
        position in the window."""
        if not is_pandas_series(self.original):
            return result
        return _pandas.DataFrame(result, index=self.original.index[window - 1:])


def read_series(values, name):
    """A one-dimensional series argument."""
    floats, missing = _as_floats(values, name)
    if floats.ndim != 1:
        raise ValueError(f"{name} must be one-dimensional, got {floats.ndim} dimensions")
    return Data(values, name, np.require(floats, dtype=np.float64, requirements=("C", "A")),
                missing, None)


def read_panel(values, name, axis):
    """A series, or a panel of series: a DataFrame (its columns for axis 0, its rows for axis 1)
    or a two-dimensional array whose series lie along `axis`."""
    floats, missing = _as_floats(values, name)
    if floats.ndim == 1 and not is_pandas_frame(values):
        return Data(values, name, np.require(floats, dtype=np.float64, requirements=("C", "A")),
                    missing, None)
    if floats.ndim != 2:
        raise ValueError(f"{name} must be one- or two-dimensional, got {floats.ndim} dimensions")
    try:
        axis = operator.index(axis)
    except TypeError:
        raise TypeError(f"axis must be an integer, got {type(axis).__name__}") from None
    if axis not in (-2, -1, 0, 1):
        raise ValueError(f"axis must be 0 or 1 for a two-dimensional {name}, got {axis}")
    axis %= 2
    # Series along the last axis; a view, so a DataFrame's column-major block stays unmoved.
    panel = np.require(np.moveaxis(floats, axis, -1), dtype=np.float64, requirements=("A",))
    if missing is not None:
        missing = np.moveaxis(missing, axis, -1)
    return Data(values, name, panel, missing, axis)


def pandas_frame_type(purpose):
    """pandas.DataFrame, for a result that is a table; ImportError naming `purpose` without it."""
    if _pandas is None:
        raise ImportError(f"{purpose} returns a pandas DataFrame: install pandas")
    return _pandas.DataFrame


def as_integer(value, name):
    """An integer argument; values beyond 64 bits are clamped, the range checks reject them."""
    try:
        integer = operator.index(value)
    except TypeError:
        raise TypeError(f"{name} must be an integer, got {type(value).__name__}") from None
    return min(max(integer, _INT64_MIN), _INT64_MAX)


def worker_count(workers):
    """Threads for a panel, as scipy.fft counts them: None is 1, -1 every core, -2 all but one."""
    if workers is None:
        return 1
    count = as_integer(workers, "workers")
    cores = os.cpu_count() or 1
    if count < 0:
        count += cores + 1
        if count < 1:
            raise ValueError(f"workers={workers} asks for fewer than one of {cores} cores")
    elif count == 0:
        raise ValueError("workers must not be 0")
    return min(count, 4096)
