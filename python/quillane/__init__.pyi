# Type stubs of the quillane package. A pandas Series in gives pandas objects out, a DataFrame
# in gives DataFrames; any other array-like gives numpy float64 arrays.
from typing import (Hashable, List, Literal, Optional, Sequence, SupportsFloat, SupportsIndex,
                    Tuple, Union, overload)

import numpy as np
import numpy.typing as npt
import pandas as pd

__version__: str
__all__: List[str]

FloatArray = npt.NDArray[np.float64]
NanPolicy = Literal["propagate", "raise", "omit"]
Period = Optional[Union[SupportsIndex, float]]
Weight = Optional[SupportsFloat]
Workers = Optional[SupportsIndex]
Dim = Optional[Hashable]  # the time dimension of an xarray input

class QuillaneWarning(UserWarning): ...
class ConditioningWarning(QuillaneWarning): ...
class MissingValueWarning(QuillaneWarning): ...

def hp_weight(period: SupportsFloat) -> float: ...
def hp_period(lamb: SupportsFloat) -> float: ...
def ravn_uhlig_lambda(per_year: SupportsFloat, power: SupportsFloat = ...) -> float: ...
@overload
def hp_trend(x: pd.Series, lamb: Weight = ..., *, period: Period = ...,
             nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
             workers: Workers = ...,
    dim: Dim = ...) -> pd.Series: ...
@overload
def hp_trend(x: pd.DataFrame, lamb: Weight = ..., *, period: Period = ...,
             nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
             workers: Workers = ...,
    dim: Dim = ...) -> pd.DataFrame: ...
@overload
def hp_trend(x: npt.ArrayLike, lamb: Weight = ..., *, period: Period = ...,
             nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
             workers: Workers = ...,
    dim: Dim = ...) -> FloatArray: ...
@overload
def hp_filter(x: pd.Series, lamb: Weight = ..., *, period: Period = ...,
              nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
              workers: Workers = ...,
    dim: Dim = ...) -> Tuple[pd.Series, pd.Series]: ...
@overload
def hp_filter(x: pd.DataFrame, lamb: Weight = ..., *, period: Period = ...,
              nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
              workers: Workers = ...,
    dim: Dim = ...) -> Tuple[pd.DataFrame, pd.DataFrame]: ...
@overload
def hp_filter(x: npt.ArrayLike, lamb: Weight = ..., *, period: Period = ...,
              nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
              workers: Workers = ...,
    dim: Dim = ...) -> Tuple[FloatArray, FloatArray]: ...
@overload
def hp_trend_one_sided(x: pd.Series, lamb: Weight = ..., *, period: Period = ...,
                       nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
                       workers: Workers = ...,
    dim: Dim = ...) -> pd.Series: ...
@overload
def hp_trend_one_sided(x: pd.DataFrame, lamb: Weight = ..., *, period: Period = ...,
                       nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
                       workers: Workers = ...,
    dim: Dim = ...) -> pd.DataFrame: ...
@overload
def hp_trend_one_sided(x: npt.ArrayLike, lamb: Weight = ..., *, period: Period = ...,
                       nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
                       workers: Workers = ...,
    dim: Dim = ...) -> FloatArray: ...
@overload
def hp_trend_rolling(x: pd.Series, lamb: Weight = ..., window: Optional[SupportsIndex] = ...,
                     *, period: Period = ..., nan_policy: NanPolicy = ...,
                     axis: SupportsIndex = ..., workers: Workers = ...,
    dim: Dim = ...) -> pd.Series: ...
@overload
def hp_trend_rolling(x: pd.DataFrame, lamb: Weight = ...,
                     window: Optional[SupportsIndex] = ..., *, period: Period = ...,
                     nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
                     workers: Workers = ...,
    dim: Dim = ...) -> pd.DataFrame: ...
@overload
def hp_trend_rolling(x: npt.ArrayLike, lamb: Weight = ...,
                     window: Optional[SupportsIndex] = ..., *, period: Period = ...,
                     nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
                     workers: Workers = ...,
    dim: Dim = ...) -> FloatArray: ...
@overload
def hp_trend_windows(x: pd.Series, lamb: Weight = ..., window: Optional[SupportsIndex] = ...,
                     *, period: Period = ..., nan_policy: NanPolicy = ...,
    dim: Dim = ...) -> pd.DataFrame: ...
@overload
def hp_trend_windows(x: npt.ArrayLike, lamb: Weight = ...,
                     window: Optional[SupportsIndex] = ..., *, period: Period = ...,
                     nan_policy: NanPolicy = ...,
    dim: Dim = ...) -> FloatArray: ...
@overload
def harmonic_model(x: pd.Series, harmonics: SupportsIndex, tolerance: SupportsFloat = ..., *,
                   nan_policy: NanPolicy = ...,
                   components: Literal[False] = ...,
    dim: Dim = ...) -> pd.Series: ...
@overload
def harmonic_model(x: npt.ArrayLike, harmonics: SupportsIndex, tolerance: SupportsFloat = ..., *,
                   nan_policy: NanPolicy = ...,
                   components: Literal[False] = ...,
    dim: Dim = ...) -> FloatArray: ...
@overload
def harmonic_model(x: pd.Series, harmonics: SupportsIndex, tolerance: SupportsFloat = ..., *,
                   nan_policy: NanPolicy = ...,
                   components: Literal[True] = ...,
    dim: Dim = ...) -> Tuple[pd.Series, pd.DataFrame]: ...
@overload
def harmonic_model(x: npt.ArrayLike, harmonics: SupportsIndex, tolerance: SupportsFloat = ..., *,
                   nan_policy: NanPolicy = ...,
                   components: Literal[True] = ...,
    dim: Dim = ...) -> Tuple[FloatArray, pd.DataFrame]: ...
@overload
def sigma_bands(x: pd.Series, centre: npt.ArrayLike, factors: Sequence[SupportsFloat], *,
                nan_policy: NanPolicy = ...,
    dim: Dim = ...) -> List[Tuple[pd.Series, pd.Series]]: ...
@overload
def sigma_bands(x: npt.ArrayLike, centre: npt.ArrayLike, factors: Sequence[SupportsFloat], *,
                nan_policy: NanPolicy = ...,
    dim: Dim = ...) -> List[Tuple[FloatArray, FloatArray]]: ...
@overload
def poly_fit(x: pd.Series, degree: SupportsIndex, first: SupportsIndex = ...,
             span: Optional[SupportsIndex] = ..., *, nan_policy: NanPolicy = ...,
    dim: Dim = ...) -> pd.Series: ...
@overload
def poly_fit(x: npt.ArrayLike, degree: SupportsIndex, first: SupportsIndex = ...,
             span: Optional[SupportsIndex] = ..., *, nan_policy: NanPolicy = ...,
    dim: Dim = ...) -> FloatArray: ...
