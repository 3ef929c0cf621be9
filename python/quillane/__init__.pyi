# Type stubs of the quillane package. A pandas Series in gives pandas objects out, a DataFrame
# in gives DataFrames; any other array-like gives numpy float64 arrays.
from typing import (Any, Hashable, List, Literal, Optional, Sequence, SupportsFloat,
                    SupportsIndex, Tuple, Union, overload)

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
                   components: Literal[False] = ..., method: Literal["iteration", "ml"] = ...,
                   horizon: SupportsIndex = ..., reference: Any = ...,
                   dim: Dim = ...) -> pd.Series: ...
@overload
def harmonic_model(x: npt.ArrayLike, harmonics: SupportsIndex, tolerance: SupportsFloat = ..., *,
                   nan_policy: NanPolicy = ...,
                   components: Literal[False] = ..., method: Literal["iteration", "ml"] = ...,
                   horizon: SupportsIndex = ..., reference: Any = ...,
                   dim: Dim = ...) -> FloatArray: ...
@overload
def harmonic_model(x: pd.Series, harmonics: SupportsIndex, tolerance: SupportsFloat = ..., *,
                   nan_policy: NanPolicy = ...,
                   components: Literal[True] = ..., method: Literal["iteration", "ml"] = ...,
                   horizon: SupportsIndex = ..., reference: Any = ...,
                   dim: Dim = ...
                   ) -> Tuple[pd.Series, pd.DataFrame]: ...
@overload
def harmonic_model(x: npt.ArrayLike, harmonics: SupportsIndex, tolerance: SupportsFloat = ..., *,
                   nan_policy: NanPolicy = ...,
                   components: Literal[True] = ..., method: Literal["iteration", "ml"] = ...,
                   horizon: SupportsIndex = ..., reference: Any = ...,
                   dim: Dim = ...
                   ) -> Tuple[FloatArray, pd.DataFrame]: ...
@overload
def sigma_bands(x: pd.Series, centre: Optional[npt.ArrayLike], factors: Sequence[SupportsFloat],
                *, window: Optional[SupportsIndex] = ..., nan_policy: NanPolicy = ...,
                axis: SupportsIndex = ..., workers: Workers = ...,
                dim: Dim = ...) -> List[Tuple[pd.Series, pd.Series]]: ...
@overload
def sigma_bands(x: pd.DataFrame, centre: Optional[npt.ArrayLike],
                factors: Sequence[SupportsFloat], *, window: Optional[SupportsIndex] = ...,
                nan_policy: NanPolicy = ...,
                axis: SupportsIndex = ..., workers: Workers = ...,
                dim: Dim = ...) -> List[Tuple[pd.DataFrame, pd.DataFrame]]: ...
@overload
def sigma_bands(x: npt.ArrayLike, centre: Optional[npt.ArrayLike],
                factors: Sequence[SupportsFloat], *, window: Optional[SupportsIndex] = ...,
                nan_policy: NanPolicy = ...,
                axis: SupportsIndex = ..., workers: Workers = ...,
                dim: Dim = ...) -> List[Tuple[FloatArray, FloatArray]]: ...
@overload
def poly_fit(x: pd.Series, degree: SupportsIndex, first: SupportsIndex = ...,
             span: Optional[SupportsIndex] = ..., *, nan_policy: NanPolicy = ...,
    dim: Dim = ...) -> pd.Series: ...
@overload
def poly_fit(x: npt.ArrayLike, degree: SupportsIndex, first: SupportsIndex = ...,
             span: Optional[SupportsIndex] = ..., *, nan_policy: NanPolicy = ...,
    dim: Dim = ...) -> FloatArray: ...

class Channel(tuple):
    line: Any
    slope: Any
    sigma: Any
    bands: List[Tuple[Any, Any]]
class BandsPoint(tuple):
    line: Any
    sigma: Any
    upper: Any
    lower: Any
class ChannelPoint(tuple):
    line: Any
    slope: Any
    sigma: Any
    upper: Any
    lower: Any

def regression_channel(x: Any, window: SupportsIndex, degree: SupportsIndex = ...,
                       factors: Optional[Sequence[SupportsFloat]] = ..., *,
                       nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
                       workers: Workers = ..., dim: Dim = ...) -> Channel: ...

class _Stream:
    count: int
class OneSidedTrendStream(_Stream):
    def __init__(self, lamb: Weight = ..., *, period: Period = ...) -> None: ...
    def update(self, value: SupportsFloat) -> float: ...
    def update_many(self, values: npt.ArrayLike) -> FloatArray: ...
class RollingTrendStream(OneSidedTrendStream):
    def __init__(self, lamb: Weight = ..., window: Optional[SupportsIndex] = ..., *,
                 period: Period = ...) -> None: ...
class BandsStream(_Stream):
    def __init__(self, window: SupportsIndex, factors: Sequence[SupportsFloat] = ..., *,
                 mean: bool = ...) -> None: ...
    def update(self, value: SupportsFloat, centre: Optional[SupportsFloat] = ...) -> BandsPoint: ...
    def update_many(self, values: npt.ArrayLike,
                    centres: Optional[npt.ArrayLike] = ...) -> BandsPoint: ...
class ChannelStream(_Stream):
    def __init__(self, window: SupportsIndex, degree: SupportsIndex = ...,
                 factors: Optional[Sequence[SupportsFloat]] = ...) -> None: ...
    def update(self, value: SupportsFloat) -> ChannelPoint: ...
    def update_many(self, values: npt.ArrayLike) -> ChannelPoint: ...
