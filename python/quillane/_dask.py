"""Dask arrays and DataFrames as inputs of the panel functions, computed lazily.

A call builds a graph and returns at once; nothing is read until the result is computed. The
function runs once per block on whole series, so every series gets bit for bit what the
in-memory call gives it:

- dask array: blocks along the series axis map as they are; a series split along time is
  rechunked into whole series first (every value of a trend depends on every value of its
  series), which moves the panel once between workers.
- dask DataFrame: the partition lengths are computed (one pass over the partitions), the
  frame is read as an array, rechunked into whole columns (for axis=0, the columns are the
  series; rows, axis=1, need no rechunk), and the results come back on the frame's index and
  partitions, named as the in-memory call names them.

Before the graph is built, the function is called once in this process on a stand-in series
of zeros of the real length: arguments out of the contract raise here, conditioning warnings
come from the caller's line once, and the stand-in's results give the shape and names of the
lazy ones. On the workers those argument warnings are silenced; a missing-value warning of a
block reaches this process once per call (see quillane._remote).
"""

import functools
import sys
import uuid

import dask.array as da
import numpy as np

from . import _remote
from ._lazy import result_name, stand_in_results, time_axis, unflatten
from ._quillane import library_version

def _refuse_components(function, bound):
    if bound.arguments.get("components"):
        raise ValueError(f"{function.__name__}: components=True gives one table per series, "
                         "which is not lazy; compute the series first, or call it with "
                         "components=False")


def _register_warnings():
    """Forwards the workers' warnings of the default distributed client to this process."""
    distributed = sys.modules.get("distributed")
    if distributed is not None:
        try:
            client = distributed.default_client()
        except ValueError:  # no client: the local schedulers run in this process
            return
        _remote.subscribe(client)


def array_call(function, kind, series, bound, arrays):
    """(the result's dask arrays, its tree, the stand-in's results) for dask arrays `arrays`
    (one per series argument, x first)."""
    _refuse_components(function, bound)
    x = arrays[series[0]]
    if x.ndim not in (1, 2):
        raise ValueError(f"x must be one- or two-dimensional, got {x.ndim} dimensions")
    axis = time_axis(kind, bound, x.ndim)
    if any(np.isnan(extent) for extent in x.shape):
        raise ValueError("x has chunks of unknown size (as from a DataFrame's .values): pass "
                         "x.compute_chunk_sizes(), or the DataFrame itself")
    for name, array in arrays.items():
        if array.shape != x.shape:
            raise ValueError(f"{name} must have the shape of x {x.shape}, got {array.shape}")
    n = x.shape[axis]
    stand_in, tree = stand_in_results(function, series, bound, n)
    reach = _reach(function, bound, x, axis)
    if not reach:
        x = x.rechunk({axis: -1})  # whole series in every block
    arrays = {name: x if name == series[0] else array.rechunk(x.chunks)
              for name, array in arrays.items()}
    shapes = {np.shape(leaf) for leaf in stand_in}
    if len(shapes) != 1:
        raise ValueError(f"{function.__name__} gives results of several shapes; it cannot be "
                         "computed lazily")
    shape = shapes.pop()
    if shape == (n,):
        chunks = x.chunks
    elif x.ndim == 1:  # one series, one block (hp_trend_windows, a forecast)
        chunks = tuple((extent,) for extent in shape)
    elif kind == "series" and len(shape) == 1:  # each series longer (a forecast's horizon)
        chunks = tuple((shape[0],) if a == axis else c for a, c in enumerate(x.chunks))
    else:
        raise ValueError(f"{function.__name__} of a panel is refused in memory, and so lazily")
    across = 1 - axis if x.ndim == 2 else 0
    task = _remote.BlockTask({
        "function": (function.__module__, function.__qualname__), "version": library_version,
        "token": uuid.uuid4().hex, "kind": kind, "axis": axis, "series": tuple(arrays),
        "series_chunks": x.chunks[across] if x.ndim == 2 else (n,), "reach": reach,
        "arguments": {k: v for k, v in bound.arguments.items() if k not in arrays}})
    _register_warnings()
    leaves = len(stand_in)
    extra = {}
    if leaves > 1:
        chunks, extra = ((leaves,),) + chunks, {"new_axis": 0}
    elif len(chunks) != x.ndim:
        extra = {"new_axis": list(range(x.ndim, len(chunks)))}
    meta = np.empty((0,) * len(chunks), dtype=np.float64)
    if reach:
        # Each block after the first gets the reach before it; the task cuts the results of
        # those values off again (so several results can share one new leading axis).
        result = da.map_overlap(task, *arrays.values(), depth={axis: (reach, 0)},
                                boundary="none", trim=False, dtype=np.float64, meta=meta,
                                chunks=chunks, **extra)
    else:
        result = da.map_blocks(task, *arrays.values(), dtype=np.float64, chunks=chunks,
                               meta=meta, name=f"quillane-{function.__name__}-"
                               f"{task.plan['token']}", **extra)
    parts = [result[j] for j in range(leaves)] if leaves > 1 else [result]
    return parts, tree, stand_in


def _reach(function, bound, x, axis):
    """The values before each block that a function of limited reach needs copied in, or 0
    when the series are rechunked whole: always for the others, and for one whose time
    blocks are already whole or shorter than its window."""
    if x.numblocks[axis] == 1 or not _within_reach(function, bound, x.chunks[axis]):
        return 0
    return int(bound.arguments[function.lazy_reach]) - 1


def _within_reach(function, bound, extents):
    """Whether a function of limited reach can run on blocks of these lengths along time."""
    name = getattr(function, "lazy_reach", None)
    width = None if name is None else bound.arguments[name]
    return isinstance(width, (int, np.integer)) and min(extents) >= width


def _frame_arrays(function, kind, series, bound):
    """Each dask DataFrame or Series argument read as a dask array of known chunks; a frame
    whose columns are its series is cut into as many blocks of whole columns as it has
    partitions, each block as large as a partition (a function of limited reach keeps the
    partitions as its blocks)."""
    arrays, rows = {}, {}
    for name in series:
        value = bound.arguments[name]
        if hasattr(value, "to_dask_array"):
            parts = value.npartitions
            value = value.to_dask_array(lengths=True)
            rows[name] = value.chunks[0]
            if value.ndim == 2 and time_axis(kind, bound, 2) == 0 and not _within_reach(
                    function, bound, rows[name]):
                value = value.rechunk({0: -1, 1: max(1, -(-value.shape[1] // parts))})
        arrays[name] = da.asarray(value)
    return arrays, rows[series[0]]


def _names(stand_in, labels):
    """Per result, the names the in-memory call gives its columns (or rows) for `labels`."""
    return [[result_name(getattr(leaf, "name", None), label) for label in labels]
            for leaf in stand_in]


def frame_call(function, kind, series, bound):
    """The function of a dask DataFrame or Series: dask DataFrames (Series) on its index."""
    import dask.dataframe as dd
    x = bound.arguments[series[0]]
    arrays, rows = _frame_arrays(function, kind, series, bound)
    parts, tree, stand_in = array_call(function, kind, series, bound, arrays)
    axis = time_axis(kind, bound, arrays[series[0]].ndim)
    n = arrays[series[0]].shape[axis]
    if any(np.shape(leaf) != (n,) for leaf in stand_in):
        raise ValueError(f"{function.__name__} gives {np.shape(stand_in[0])[0]} values for "
                         f"series of {n} (horizon=), which have no place on the frame's index "
                         "and partitions: pass frame.to_dask_array(lengths=True) for lazy "
                         "arrays, or call it on the computed frame")
    if isinstance(x, dd.Series) or time_axis(kind, bound, 2) == 0:
        single = isinstance(x, dd.Series)
        names = _names(stand_in, [x.name] if single else x.columns)
        out = [dd.from_dask_array(part.rechunk({0: rows}), index=x.index,
                                  columns=labels[0] if single else labels)
               for part, labels in zip(parts, names)]
    else:
        out = [dd.from_dask_array(part, columns=list(x.columns), index=x.index.map(
                   functools.partial(result_name, getattr(leaf, "name", None)),
                   meta=x.index._meta.astype(object)))
               for part, leaf in zip(parts, stand_in)]
    return unflatten(out, tree)


def call(function, kind, series, bound):
    """The function of dask arguments, as lazy as they are."""
    x = bound.arguments[series[0]]
    if isinstance(x, da.Array):
        arrays = {name: da.asarray(bound.arguments[name]) for name in series}
        parts, tree, _ = array_call(function, kind, series, bound, arrays)
        return unflatten(parts, tree)
    if hasattr(x, "to_dask_array"):
        return frame_call(function, kind, series, bound)
    raise TypeError(f"{function.__name__}: x of type {type(x).__name__} is neither a dask "
                    "array nor a dask DataFrame or Series")
