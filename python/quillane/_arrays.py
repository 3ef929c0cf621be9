"""Arguments in, results out: array-likes to the library's series, and results back to pandas.

A series argument becomes float64 values and a record of its missing entries: masked entries of
a numpy masked array, pd.NA in pandas' nullable dtypes, and None or pd.NA among objects are
missing. They are never read as their fill values: the values hold NaN there, and the missing
policy (quillane._missing) decides what a function does with them.
"""

import numbers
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


_TO_NUMERIC = ("pandas.to_numeric(..., errors='coerce') converts text, reading what is not a "
               "number as missing")
_NUMERIC_COLUMNS = "pass the numeric columns only ({name}.select_dtypes('number'))"


def _entry_locator(values, name):
    """How an error names entry (i, ...) of the array made from `values`: a Series and a
    DataFrame by position and, where the index is not the default 0, 1, ..., by label too."""
    def label_of(index, i):
        if isinstance(index, _pandas.RangeIndex) and index.start == 0 and index.step == 1:
            return ""
        return f" (label {index[i]!r})"
    if is_pandas_series(values):
        return lambda where: f"{name}[{where[0]}]{label_of(values.index, where[0])}"
    if is_pandas_frame(values):
        return lambda where: (f"{name}[{values.columns[where[1]]!r}][{where[0]}]"
                              f"{label_of(values.index, where[0])}")
    return lambda where: f"{name}[{', '.join(str(i) for i in where)}]" if where else name


def _entry_error(array, missing, name, locate, frame):
    """The error for the first entry of an object array that is not a real number."""
    for flat, value in enumerate(array.ravel()):
        if missing.ravel()[flat]:
            continue
        try:
            float(value)
        except OverflowError:
            return ValueError(f"{locate(np.unravel_index(flat, array.shape))} is too large for "
                              "a float64")
        except (TypeError, ValueError):
            shown = repr(value)
            shown = shown if len(shown) <= 40 else shown[:37] + "..."
            hint = f"; {_NUMERIC_COLUMNS.format(name=name)}" if frame else ""
            if isinstance(value, (str, bytes)):
                hint += f"; {_TO_NUMERIC}"
            return TypeError(f"{locate(np.unravel_index(flat, array.shape))} is {shown} "
                             f"({type(value).__name__}), not a real number{hint}")
    return TypeError(f"{name} must hold real numbers")


def _time_entry_error(array, name, locate):
    """The error for the first datetime64 or timedelta64 among objects, None for none: such
    values convert to numbers (their ticks since the epoch, in their unit) but are refused as
    the datetime dtypes are."""
    for flat, value in enumerate(array.ravel()):
        if isinstance(value, (np.datetime64, np.timedelta64)):
            return TypeError(f"{locate(np.unravel_index(flat, array.shape))} is {value!r} "
                             f"({type(value).__name__}), not a real number; dates and times "
                             "belong in the index")
    return None


def _long_floats_as_floats(array, name, locate):
    """A floating-point array wider than float64 (longdouble) as float64; a finite value
    beyond float64's range is a ValueError, as a too-large int is, not infinity."""
    with np.errstate(over="ignore", under="ignore"):
        converted = array.astype(np.float64)
    overflow = np.isinf(converted) & np.isfinite(array)
    if overflow.any():
        where = np.unravel_index(int(np.flatnonzero(overflow)[0]), array.shape)
        raise ValueError(f"{locate(where)} is too large for a float64")
    return converted


def _objects_as_floats(array, name, locate, frame=False):
    """An object array as float64 and its missing entries (None, pd.NA, np.ma.masked), None
    for none. Entries are converted as float() converts them (numbers, and text that spells a
    number); the first that is not a real number is named in the error."""
    if array.ndim == 0 and not isinstance(array[()], numbers.Real):
        raise TypeError(f"{name} must be an array-like of real numbers, got "
                        f"{type(array[()]).__name__}")
    refusal = _time_entry_error(array, name, locate)
    if refusal is not None:
        raise refusal
    longs = np.fromiter((isinstance(v, np.floating) and v.dtype.itemsize > 8
                         for v in array.ravel()), dtype=bool, count=array.size)
    if longs.any():
        for flat in np.flatnonzero(longs):
            with np.errstate(over="ignore"):
                if np.isinf(np.float64(array.ravel()[flat])) and np.isfinite(array.ravel()[flat]):
                    raise ValueError(f"{locate(np.unravel_index(int(flat), array.shape))} is "
                                     "too large for a float64")
    missing = np.fromiter((_is_missing_object(v) for v in array.ravel()), dtype=bool,
                          count=array.size).reshape(array.shape)
    try:
        values = np.where(missing, np.nan, array).astype(np.float64)
    except (TypeError, ValueError, OverflowError):
        raise _entry_error(array, missing, name, locate, frame) from None
    return values, (missing if missing.any() else None)


def _pandas_as_floats(values, name):
    """A Series or DataFrame as float64 and its missing entries (pd.NA of nullable dtypes)."""
    series = is_pandas_series(values)
    columns = [(values.name, values.dtype)] if series else list(values.dtypes.items())
    types = _pandas.api.types
    for column, dtype in columns:
        if not (types.is_numeric_dtype(dtype) or types.is_bool_dtype(dtype) or dtype == object):
            raise TypeError(f"{name} must hold real numbers, got dtype {dtype}"
                            + (f"; {_TO_NUMERIC}" if types.is_string_dtype(dtype) else "")
                            if series else
                            f"{name}[{column!r}] must hold real numbers, got dtype {dtype}; "
                            f"{_NUMERIC_COLUMNS.format(name=name)}, or make this one the index")
    if any(dtype == object for _, dtype in columns):
        return _objects_as_floats(values.to_numpy(dtype=object), name,
                                  _entry_locator(values, name), frame=not series)
    if any(isinstance(dtype, _pandas.api.extensions.ExtensionDtype) for _, dtype in columns):
        missing = values.isna().to_numpy()
        floats = values.to_numpy(dtype=np.float64, na_value=np.nan)
        return floats, (missing if missing.any() else None)
    return values.to_numpy(dtype=np.float64), None


def _as_floats(values, name):
    """(float64 array, missing entries or None) for any array-like of real numbers."""
    if is_pandas_series(values) or is_pandas_frame(values):
        return _pandas_as_floats(values, name)
    locate = _entry_locator(values, name)
    if isinstance(values, np.ma.MaskedArray):
        data, mask = np.ma.getdata(values), np.ma.getmaskarray(values)
        if data.dtype.kind == "O":
            return _objects_as_floats(np.where(mask, None, data), name, locate)
        if data.dtype.kind not in _REAL_KINDS:
            raise TypeError(f"{name} must hold real numbers, got dtype {data.dtype}")
        if not mask.any():
            return np.asarray(data, dtype=np.float64), None
        return np.where(mask, np.nan, data.astype(np.float64)), mask
    try:
        array = np.asarray(values)
    except ValueError as error:  # nested sequences of unequal lengths
        raise ValueError(f"{name} is not an array of real numbers: {error}") from None
    if array.dtype.kind == "O":
        return _objects_as_floats(array, name, locate)
    if array.dtype.kind not in _REAL_KINDS:
        raise TypeError(f"{name} must hold real numbers, got dtype {array.dtype}")
    if array.dtype.kind == "f" and array.dtype.itemsize > 8:
        return _long_floats_as_floats(array, name, locate), None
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
    if is_pandas_frame(values):
        raise ValueError(f"{name} must be one series, got a DataFrame of {values.shape[1]} "
                         f"columns: pass one of them, {name}[column]")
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


def as_real(value, name):
    """A real-number argument as a float: an int, a float or a numpy scalar of either, never
    text (which float() would parse)."""
    if not isinstance(value, numbers.Real):
        raise TypeError(f"{name} must be a real number, got {type(value).__name__}")
    return float(value)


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
