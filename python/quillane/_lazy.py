"""Lazy and labelled inputs of the panel functions: dask arrays and DataFrames, xarray objects.

`accepts_lazy(kind)` is the one hook a panel function needs. It leaves every call with
in-memory arguments to the function as it is (one type check of the series arguments) and
hands a dask or xarray argument to the adapters (quillane._dask, quillane._xarray), which are
imported only then, so `import quillane` never imports dask or xarray.

kind "panel": the function takes a 2-d x with its series along `axis` (the trends); kind
"series": the function takes one series, and a panel is filtered series by series (the
harmonic model, the bands, the per-window trends). Either way every series of a lazy panel
gets bit for bit what the in-memory call gives for it: the adapters only cut the panel into
blocks of whole series and call the function on each block (`apply_to_block`).
"""

import functools
import inspect

import numpy as np

_LAZY_PACKAGES = ("dask", "xarray")

_DIM_SECTION = """\
    dim : hashable, optional
        For an xarray DataArray or Dataset x, the time dimension along which its series lie
        (None: the only dimension of a 1-d x). A dask array or DataFrame (and a Dask-backed
        xarray object) gives a lazy result of the same type, bit for bit the in-memory call;
        see docs/dask.md."""


def lazy_package(value):
    """'dask' or 'xarray' for an argument of those packages, otherwise None; reads the type's
    module name only, so the packages need not be imported."""
    package = type(value).__module__.partition(".")[0]
    return package if package in _LAZY_PACKAGES else None


def _with_dim_section(doc):
    """The docstring with `dim` appended to its Parameters section."""
    head, marker, rest = doc.partition("Parameters\n    ----------\n")
    if not marker:
        return doc
    parameters, blank, tail = rest.partition("\n\n")
    return f"{head}{marker}{parameters}\n{_DIM_SECTION}{blank}{tail}"


def accepts_lazy(kind, series=("x",), reach=None):
    """Decorator: the panel function, accepting dask and xarray values for its `series`
    arguments and a keyword `dim` (the time dimension of an xarray input).

    `kind` is "panel" or "series", or a function of the bound arguments that tells which
    (sigma_bands takes a panel with window= and one series without). A series argument other
    than x may be None (sigma_bands' centre with window=): it is then passed as it is.

    `reach`, for a function whose value i depends on the values i - reach ... i of its series
    alone (a rolling window), names the argument that gives reach + 1: a series split along
    time is then computed block by block with the reach before each block copied in, rather
    than rechunked whole."""
    if not callable(kind) and kind not in ("panel", "series"):
        raise ValueError(f"unknown kind {kind!r}")

    def decorate(function):
        function.lazy_reach = reach
        signature = inspect.signature(function)
        names = list(signature.parameters)
        positions = [(names.index(name), name) for name in series]

        @functools.wraps(function)
        def dispatch(*args, dim=None, **kwargs):
            packages = {lazy_package(args[i] if i < len(args) else kwargs.get(name))
                        for i, name in positions} - {None}
            if not packages:
                if dim is not None:
                    raise TypeError(f"{function.__name__}: dim= names the time dimension of "
                                    "an xarray input; x is not one")
                return function(*args, **kwargs)
            bound = signature.bind(*args, **kwargs)
            bound.apply_defaults()
            resolved = kind(bound.arguments) if callable(kind) else kind
            given = tuple(name for name in series if bound.arguments[name] is not None)
            if "xarray" in packages:
                from . import _xarray
                return _xarray.call(function, resolved, given, bound, dim)
            if dim is not None:
                raise TypeError(f"{function.__name__}: dim= names the time dimension of an "
                                "xarray input; a dask input's series lie along axis")
            from . import _dask
            return _dask.call(function, resolved, given, bound)

        dispatch.__signature__ = signature.replace(parameters=list(
            signature.parameters.values()) + [inspect.Parameter(
                "dim", inspect.Parameter.KEYWORD_ONLY, default=None)])
        dispatch.__doc__ = _with_dim_section(function.__doc__ or "")
        dispatch.lazy_kind = kind
        return dispatch
    return decorate


def time_axis(kind, bound, ndim):
    """The axis along which the series of an argument of `ndim` dimensions lie."""
    if ndim == 1:
        return 0
    if kind == "panel":
        axis = bound.arguments["axis"]
        if axis not in (-2, -1, 0, 1):
            raise ValueError(f"axis must be 0 or 1 for a two-dimensional x, got {axis}")
        return int(axis) % 2
    return 0


# A name no real series carries: the stand-in's results are named after it, and replacing it
# by a column's label gives that column's result name.
STAND_IN = "\x00quillane-stand-in\x00"


def stand_in_results(function, series, bound, n):
    """(the arrays, the tree) of the function's results for stand-in series of n zeros:
    arguments out of the contract raise, and conditioning warnings are issued, here, once.
    The stand-ins are pandas Series when pandas is there, so that the results carry names."""
    try:
        import pandas
        stand_in = pandas.Series(np.zeros(n), name=STAND_IN)
    except ImportError:
        stand_in = np.zeros(n)
    call = dict(bound.arguments)
    call.update({name: stand_in for name in series})
    return flatten(function(**call))


def result_name(named, label):
    """The name the in-memory call gives the result `named` (a stand-in's) for `label`."""
    if not isinstance(named, str) or STAND_IN not in named:
        raise ValueError("this result has no names to give a labelled input")
    if label is None:
        return named.replace(STAND_IN + "_", "")
    return named.replace(STAND_IN, str(label))


def flatten(result):
    """(the arrays of a result, its shape as a tree): a result is an array or a tuple or list
    of results (hp_filter's (cycle, trend), sigma_bands' [(upper, lower), ...])."""
    if isinstance(result, (tuple, list)):
        leaves, trees = [], []
        for part in result:
            part_leaves, tree = flatten(part)
            leaves += part_leaves
            trees.append((len(part_leaves), tree))
        return leaves, (type(result), trees)
    return [result], None


def unflatten(leaves, tree):
    """The result of `tree`'s shape holding `leaves`, in order (a named tuple, such as
    regression_channel's Channel, rebuilt by its fields)."""
    if tree is None:
        return leaves[0]
    container, parts = tree
    out, start = [], 0
    for count, part in parts:
        out.append(unflatten(leaves[start:start + count], part))
        start += count
    return container(*out) if hasattr(container, "_fields") else container(out)


def apply_to_block(function, kind, axis, blocks, arguments):
    """The function on one block: `blocks` maps each series argument to a 1-d or 2-d float64
    block (series along `axis`), `arguments` holds the others. Returns the result's arrays;
    for a 2-d block each is shaped like the block (kind "series" stacks the series' results)."""
    call = dict(arguments)
    first = next(iter(blocks.values()))
    if first.ndim == 1 or kind == "panel":
        call.update(blocks)
        if first.ndim == 2:
            call["axis"] = axis
        return [np.asarray(leaf) for leaf in flatten(function(**call))[0]]
    across = 1 - axis
    per_series = []
    for k in range(first.shape[across]):
        call.update({name: np.take(block, k, axis=across) for name, block in blocks.items()})
        per_series.append(flatten(function(**call))[0])
    return [np.stack([leaves[j] for leaves in per_series], axis=across)
            for j in range(len(per_series[0]))]
