"""Quillane: bit-exact numerical routines for trend analysis of time series.

Hodrick-Prescott trend filter (hp_weight, hp_trend, hp_filter, hp_trend_one_sided,
hp_trend_rolling, hp_trend_windows), harmonic model (harmonic_model), deviation bands
(sigma_bands) and polynomial regression (poly_fit), on numpy arrays and pandas Series and
DataFrames. See each function's documentation for its contract.
"""

from ._quillane import library_version as __version__
from ._routines import harmonic_model, hp_weight, poly_fit, sigma_bands
from ._trend import hp_filter, hp_trend, hp_trend_one_sided, hp_trend_rolling, hp_trend_windows
from ._warnings import ConditioningWarning, QuillaneWarning

__all__ = ["hp_weight", "hp_trend", "hp_filter", "hp_trend_one_sided", "hp_trend_rolling",
           "hp_trend_windows", "harmonic_model", "sigma_bands", "poly_fit"]
