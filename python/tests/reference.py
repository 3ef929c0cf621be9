"""The shared library itself, called through ctypes: what the bindings must reproduce bit for bit.

Each function calls the exported routines as a C host would, on arrays it allocates itself, and
returns its results in the shapes the package documents.
"""

import ctypes
import os

import numpy as np

import quillane  # noqa: F401  (loads the library that the extension links)

_int = ctypes.c_int32
_double = ctypes.c_double
_pointer = ctypes.POINTER(ctypes.c_double)


def _load():
    library = ctypes.CDLL(os.environ.get("QUILLANE_LIBRARY", "libquillane.so.1"))
    signatures = {
        "prepareHPFDLL": [_int, _pointer],
        "HPFDLL": [_int, _int, _pointer, _pointer],
        "HPFDLLnoLambda": [_int, _int, _int, _pointer, _pointer, _pointer],
        "calculateQuillaneDll": [_int, _int, _double, _pointer, _pointer],
        "iRegrV1": [_int, _int, _int, _pointer, _pointer],
        "sigmaBands": [_int, _double, _double] + [_pointer] * 6,
        "sigma3Bands": [_int, _double, _double, _double] + [_pointer] * 8,
    }
    for name, arguments in signatures.items():
        routine = getattr(library, name)
        routine.argtypes = arguments
        routine.restype = None
    return library


LIBRARY = _load()


def _address(array, offset=0):
    return ctypes.cast(array.ctypes.data + 8 * offset, _pointer)


def _input(x):
    return np.array(x, dtype=np.float64)


def hp_block(period):
    block = np.zeros(7)
    LIBRARY.prepareHPFDLL(period, _address(block))
    return block


def hp_weight(period):
    return float(hp_block(period)[0])


def hp_trend(x, period):
    x = _input(x)
    trend = np.empty_like(x)
    LIBRARY.HPFDLL(period, len(x), _address(x), _address(trend))
    return trend


def block_from_lambda(weight):
    """The coefficient block of smoothing weight `weight`, slot by slot as prepareHPFDLL forms
    it from its own lambda (Python floats round every operation to double on its own)."""
    block = np.zeros(7)
    block[0] = weight
    block[1] = weight + 1.0
    block[2] = (0.0 - weight) - weight
    block[4] = block[2] + block[2]
    block[5] = 1.0 + (-block[4] + weight)
    block[6] = weight + block[5]
    return block


def window_trend(x, block, first, window):
    """The trend of x[first : first + window] from a prepared block (HPFDLLnoLambda)."""
    x = _input(x)
    trend = np.empty(window)
    LIBRARY.HPFDLLnoLambda(0, window, first, _address(block), _address(x), _address(trend))
    return trend


def hp_trend_one_sided(x, period):
    """Value i: the last value of the trend of x[0 .. i] (one prefix solve per index)."""
    x = _input(x)
    return np.array([x[0]] + [hp_trend(x[:i + 1], period)[-1] for i in range(1, len(x))])


def hp_trend_rolling(x, period, window):
    block = hp_block(period)
    last = np.full(len(x), np.nan)
    for first in range(len(x) - window + 1):
        last[first + window - 1] = window_trend(x, block, first, window)[-1]
    return last


def weighted_trend(x, weights, weight):
    """The minimiser of sum w (x - t)**2 + lambda sum (second difference of t)**2 by a dense
    solve in numpy: a check to rounding, not to the bit."""
    n = len(x)
    second = np.diff(np.eye(n), 2, axis=0)
    system = np.diag(weights) + weight * second.T @ second
    return np.linalg.solve(system, np.where(weights > 0, x, 0.0) * weights)


def hp_trend_windows(x, period, window):
    x = _input(x)
    block = hp_block(period)
    trends = np.empty((len(x) - window + 1, window))
    for first in range(len(trends)):
        LIBRARY.HPFDLLnoLambda(0, window, first, _address(block), _address(x),
                               _address(trends[first]))
    return trends


def harmonic_model(x, harmonics, tolerance):
    x = _input(x)
    model = np.empty_like(x)
    LIBRARY.calculateQuillaneDll(len(x), harmonics, tolerance, _address(x), _address(model))
    return model


def sigma_bands(x, centre, factors):
    x, centre = _input(x), _input(centre)
    bands = [np.empty_like(x) for _ in range(2 * len(factors))]
    routine = LIBRARY.sigmaBands if len(factors) == 2 else LIBRARY.sigma3Bands
    routine(len(x), *factors, _address(x), _address(centre), *map(_address, bands))
    return [(bands[2 * p], bands[2 * p + 1]) for p in range(len(factors))]


def poly_fit(x, degree, first, span):
    x = _input(x)
    fitted = np.full_like(x, np.nan)
    LIBRARY.iRegrV1(span, first, degree, _address(x), _address(fitted))
    return fitted
