"""Quillane: bit-exact numerical routines for trend analysis of time series.

Hodrick-Prescott trend filter (hp_weight, hp_trend, hp_filter, hp_trend_windows), harmonic
model (harmonic_model), deviation bands (sigma_bands) and polynomial regression (poly_fit), on
numpy arrays and pandas Series. See each function's documentation for its contract. Requests
that the library answers with few significant digits issue a ConditioningWarning.
"""

from ._quillane import library_version as __version__
from ._routines import (harmonic_model, hp_filter, hp_trend, hp_trend_windows, hp_weight,
                        poly_fit, sigma_bands)
from ._warnings import ConditioningWarning, QuillaneWarning

__all__ = ["hp_weight", "hp_trend", "hp_filter", "hp_trend_windows", "harmonic_model",
           "sigma_bands", "poly_fit"]
