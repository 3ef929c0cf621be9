"""xarray DataArrays and Datasets as inputs of the panel functions.

`dim` names the time dimension; every other dimension indexes series (a DataArray of dims
(time, lat, lon) is a panel of lat * lon series). Results keep the input's dims in its order,
its coordinates and attributes, and are named as the in-memory call names a Series of the
same name ('<name>_trend', ...). A Dataset gives a Dataset of the results of each of its
variables that has `dim` (the others are left out), in one call. A Dask-backed object gives
a Dask-backed result, computed as quillane._dask computes dask arrays.
"""

import numpy as np
import xarray

from ._lazy import apply_to_block, result_name, stand_in_results, unflatten


def _time_dimension(function, value, dim):
    if dim is None:
        if value.ndim != 1:
            raise TypeError(f"{function.__name__}: pass dim= (the time dimension) for an "
                            f"xarray input of dims {tuple(value.dims)}")
        return value.dims[0]
    if dim not in value.dims:
        raise ValueError(f"{function.__name__}: dim {dim!r} is not a dimension of x "
                         f"(dims {tuple(value.dims)})")
    return dim


def _as_panel(value, dims, dim):
    """The values as (time, series) (or (time,) for one series), and the other dims' sizes."""
    if not isinstance(value, xarray.DataArray):
        value = xarray.DataArray(value, dims=dims)
    others = [d for d in dims if d != dim]
    ordered = value.transpose(dim, *others)
    sizes = ordered.shape[1:]
    data = ordered.data
    if len(sizes) != 1:
        data = data.reshape((ordered.shape[0], int(np.prod(sizes, dtype=np.int64)))
                            if sizes else (ordered.shape[0],))
    return data, [dim] + others, sizes


def _require_series_shaped(function, stand_in, n, dim):
    shapes = {np.shape(leaf) for leaf in stand_in} - {(n,)}
    if any(len(shape) == 1 for shape in shapes):  # a forecast past the data
        raise ValueError(f"{function.__name__} gives {shapes.pop()[0]} values for series of "
                         f"{n} along {dim!r} (horizon=), which have no coordinates on x: "
                         "pass x.data (a numpy or dask array, series along its first axis "
                         "after x.transpose(dim, ...)) and label the result")
    if shapes:
        raise ValueError(f"{function.__name__} gives no result shaped like its series; pass "
                         "the values of one series (x.values)")


def _array_call(function, kind, series, bound, dim):
    """The function of DataArray arguments: DataArrays like x."""
    x = bound.arguments[series[0]]
    dim = _time_dimension(function, x, dim)
    panels = {}
    for name in series:
        panels[name], order, sizes = _as_panel(bound.arguments[name], x.dims, dim)
    n = x.sizes[dim]
    if "axis" in bound.arguments:
        bound.arguments["axis"] = 0
    if any(type(p).__module__.startswith("dask") for p in panels.values()):
        from . import _dask
        arrays = {name: _dask.da.asarray(panel) for name, panel in panels.items()}
        leaves, tree, stand_in = _dask.array_call(function, kind, series, bound, arrays)
        _require_series_shaped(function, stand_in, n, dim)
    else:
        stand_in, tree = stand_in_results(function, series, bound, n)
        _require_series_shaped(function, stand_in, n, dim)
        others = {k: v for k, v in bound.arguments.items() if k not in panels}
        leaves = apply_to_block(function, kind, 0, {k: np.asarray(v, dtype=np.float64)
                                                    for k, v in panels.items()}, others)
    out = []
    for leaf, named in zip(leaves, stand_in):
        values = leaf.reshape((n,) + tuple(sizes))
        result = xarray.DataArray(values, dims=order, coords=x.coords, attrs=x.attrs,
                                  name=result_name(getattr(named, "name", None), x.name))
        out.append(result.transpose(*x.dims))
    return out, tree


def call(function, kind, series, bound, dim):
    """The function of xarray arguments (the other series arguments alike, or arrays)."""
    x = bound.arguments[series[0]]
    if isinstance(x, xarray.DataArray):
        leaves, tree = _array_call(function, kind, series, bound, dim)
        return unflatten(leaves, tree)
    if not isinstance(x, xarray.Dataset):
        raise TypeError(f"{function.__name__}: x of type {type(x).__name__} is neither an "
                        "xarray DataArray nor a Dataset")
    if dim is None:
        raise TypeError(f"{function.__name__}: pass dim= (the time dimension) for a Dataset")
    per_variable, tree = [], None
    for variable in x.data_vars:
        if dim not in x[variable].dims:
            continue
        one = bound.signature.bind(**bound.arguments)
        for name in series:
            value = bound.arguments[name]
            one.arguments[name] = value[variable] if isinstance(value, xarray.Dataset) else value
        leaves, tree = _array_call(function, kind, series, one, dim)
        per_variable.append(leaves)
    if not per_variable:
        raise ValueError(f"{function.__name__}: no variable of the Dataset has dim {dim!r}")
    datasets = [xarray.Dataset({leaf.name: leaf for leaf in column}, attrs=x.attrs)
                for column in zip(*per_variable)]
    return unflatten(datasets, tree)
