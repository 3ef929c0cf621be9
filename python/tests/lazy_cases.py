"""The panel cases that the lazy-input tests run through Dask (threads in this process, and a
cluster of worker processes): each function, the panel it is fed, and the in-memory answer."""

import numpy as np

import quillane
from support import random_walk

# 23 series of 240 values: the dask inputs cut them into blocks of 5 series (the last one
# partial) and split the time axis, which the functions rechunk (or, for a trailing window,
# extend by the window before each block).
N, K = 240, 23
PANEL = np.column_stack([random_walk(N, seed=k) for k in range(K)])
GAPPED = PANEL.copy()
GAPPED[[3, 100, 101], [2, 9, 9]] = np.nan
GAPPED[50, 17] = np.nan


def _bands(x, **k):
    return quillane.sigma_bands(x, 0.5 * x + 40.0, (1, 2), **k)


# name: (function of a panel or series, "panel" or "series" (filtered series by series), data)
CASES = {
    "trend": (lambda x, **k: quillane.hp_trend(x, period=40, **k), "panel", PANEL),
    "filter": (lambda x, **k: quillane.hp_filter(x, lamb=1600, **k), "panel", PANEL),
    "omitted": (lambda x, **k: quillane.hp_trend(x, lamb=100, nan_policy="omit", **k),
                "panel", GAPPED),
    "one_sided": (lambda x, **k: quillane.hp_trend_one_sided(x, period=12, nan_policy="omit", **k),
                  "panel", GAPPED),
    "rolling": (lambda x, **k: quillane.hp_trend_rolling(x, period=40, window=30, **k), "panel",
                PANEL),
    "rolling_omitted": (lambda x, **k: quillane.hp_trend_rolling(
        x, period=40, window=30, nan_policy="omit", **k), "panel", GAPPED),
    "bands": (_bands, "series", PANEL),
    "harmonic": (lambda x, **k: quillane.harmonic_model(x, 2, **k), "series", PANEL),
    "poly": (lambda x, **k: quillane.poly_fit(x, 2, **k), "series", PANEL),
    # Rolling indicators: value i depends on the window ending at i alone.
    "rolling_bands": (lambda x, **k: quillane.sigma_bands(x, 0.5 * x + 40.0, (1, 2), window=30,
                                                          **k), "panel", PANEL),
    "mean_bands": (lambda x, **k: quillane.sigma_bands(x, None, (1, 0, 2.5), window=25, **k),
                   "panel", PANEL),
    "channel": (lambda x, **k: quillane.regression_channel(x, 30, 2, (1, 2), **k), "panel",
                PANEL),
    "channel_unbanded": (lambda x, **k: quillane.regression_channel(x, window=12, **k), "panel",
                         PANEL),
    # A forecast: 7 values past the data, each series' result longer than the series.
    "forecast": (lambda x, **k: quillane.harmonic_model(x, 2, method="ml", horizon=7, **k),
                 "series", PANEL),
    "forecast_omitted": (lambda x, **k: quillane.harmonic_model(
        x, 1, method="ml", horizon=3, nan_policy="omit", **k), "series", GAPPED),
}

# Cases whose results run past the data: no place on a frame's index or an xarray's
# coordinates, so those inputs are refused with the way out.
FORECASTS = ("forecast", "forecast_omitted")


def leaves(result):
    """The arrays of a result (an array, or tuples and lists of them), in order."""
    if isinstance(result, (tuple, list)):
        return [leaf for part in result for leaf in leaves(part)]
    return [result]


def in_memory(function, kind, panel):
    """The in-memory answer for a panel with its series in columns: the call on the panel, or
    for a function of one series, each column's result side by side."""
    if kind == "panel":
        return [np.asarray(leaf) for leaf in leaves(function(panel))]
    columns = [leaves(function(panel[:, k])) for k in range(panel.shape[1])]
    return [np.column_stack([c[j] for c in columns]) for j in range(len(columns[0]))]
