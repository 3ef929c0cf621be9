# Type stubs of the quillane package. A pandas Series in gives pandas objects out, a DataFrame
# in gives DataFrames; any other array-like gives numpy float64 arrays.
from typing import Any, List, Literal, Optional, Sequence, SupportsFloat, SupportsIndex, Tuple, overload

import numpy as np
import numpy.typing as npt
import pandas as pd

__version__: str
__all__: List[str]

FloatArray = npt.NDArray[np.float64]
NanPolicy = Literal["propagate", "raise", "omit"]
Period = Optional[SupportsIndex]
Weight = Optional[SupportsFloat]
Workers = Optional[SupportsIndex]

class QuillaneWarning(UserWarning): ...
class ConditioningWarning(QuillaneWarning): ...
class MissingValueWarning(QuillaneWarning): ...

def hp_weight(period: SupportsIndex) -> float: ...
@overload
def hp_trend(x: pd.Series, period: Period = ..., *, lamb: Weight = ...,
             nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
             workers: Workers = ...) -> pd.Series: ...
@overload
def hp_trend(x: pd.DataFrame, period: Period = ..., *, lamb: Weight = ...,
             nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
             workers: Workers = ...) -> pd.DataFrame: ...
@overload
def hp_trend(x: npt.ArrayLike, period: Period = ..., *, lamb: Weight = ...,
             nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
             workers: Workers = ...) -> FloatArray: ...
@overload
def hp_filter(x: pd.Series, period: Period = ..., *, lamb: Weight = ...,
              nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
              workers: Workers = ...) -> Tuple[pd.Series, pd.Series]: ...
@overload
def hp_filter(x: pd.DataFrame, period: Period = ..., *, lamb: Weight = ...,
              nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
              workers: Workers = ...) -> Tuple[pd.DataFrame, pd.DataFrame]: ...
@overload
def hp_filter(x: npt.ArrayLike, period: Period = ..., *, lamb: Weight = ...,
              nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
              workers: Workers = ...) -> Tuple[FloatArray, FloatArray]: ...
@overload
def hp_trend_one_sided(x: pd.Series, period: Period = ..., *, lamb: Weight = ...,
                       nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
                       workers: Workers = ...) -> pd.Series: ...
@overload
def hp_trend_one_sided(x: pd.DataFrame, period: Period = ..., *, lamb: Weight = ...,
                       nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
                       workers: Workers = ...) -> pd.DataFrame: ...
@overload
def hp_trend_one_sided(x: npt.ArrayLike, period: Period = ..., *, lamb: Weight = ...,
                       nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
                       workers: Workers = ...) -> FloatArray: ...
@overload
def hp_trend_rolling(x: pd.Series, period: Period = ..., window: Optional[SupportsIndex] = ...,
                     *, lamb: Weight = ..., nan_policy: NanPolicy = ...,
                     axis: SupportsIndex = ..., workers: Workers = ...) -> pd.Series: ...
@overload
def hp_trend_rolling(x: pd.DataFrame, period: Period = ...,
                     window: Optional[SupportsIndex] = ..., *, lamb: Weight = ...,
                     nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
                     workers: Workers = ...) -> pd.DataFrame: ...
@overload
def hp_trend_rolling(x: npt.ArrayLike, period: Period = ...,
                     window: Optional[SupportsIndex] = ..., *, lamb: Weight = ...,
                     nan_policy: NanPolicy = ..., axis: SupportsIndex = ...,
                     workers: Workers = ...) -> FloatArray: ...
@overload
def hp_trend_windows(x: pd.Series, period: Period = ..., window: Optional[SupportsIndex] = ...,
                     *, lamb: Weight = ..., nan_policy: NanPolicy = ...) -> pd.DataFrame: ...
@overload
def hp_trend_windows(x: npt.ArrayLike, period: Period = ...,
                     window: Optional[SupportsIndex] = ..., *, lamb: Weight = ...,
                     nan_policy: NanPolicy = ...) -> FloatArray: ...
@overload
def harmonic_model(x: pd.Series, harmonics: SupportsIndex, tolerance: SupportsFloat = ..., *,
                   nan_policy: NanPolicy = ...,
                   components: Literal[False] = ..., method: Literal["iteration", "ml"] = ...,
                   horizon: SupportsIndex = ..., reference: Any = ...) -> pd.Series: ...
@overload
def harmonic_model(x: npt.ArrayLike, harmonics: SupportsIndex, tolerance: SupportsFloat = ..., *,
                   nan_policy: NanPolicy = ...,
                   components: Literal[False] = ..., method: Literal["iteration", "ml"] = ...,
                   horizon: SupportsIndex = ..., reference: Any = ...) -> FloatArray: ...
@overload
def harmonic_model(x: pd.Series, harmonics: SupportsIndex, tolerance: SupportsFloat = ..., *,
                   nan_policy: NanPolicy = ...,
                   components: Literal[True] = ..., method: Literal["iteration", "ml"] = ...,
                   horizon: SupportsIndex = ..., reference: Any = ...
                   ) -> Tuple[pd.Series, pd.DataFrame]: ...
@overload
def harmonic_model(x: npt.ArrayLike, harmonics: SupportsIndex, tolerance: SupportsFloat = ..., *,
                   nan_policy: NanPolicy = ...,
                   components: Literal[True] = ..., method: Literal["iteration", "ml"] = ...,
                   horizon: SupportsIndex = ..., reference: Any = ...
                   ) -> Tuple[FloatArray, pd.DataFrame]: ...
@overload
def sigma_bands(x: pd.Series, centre: npt.ArrayLike, factors: Sequence[SupportsFloat], *,
                nan_policy: NanPolicy = ...) -> List[Tuple[pd.Series, pd.Series]]: ...
@overload
def sigma_bands(x: npt.ArrayLike, centre: npt.ArrayLike, factors: Sequence[SupportsFloat], *,
                nan_policy: NanPolicy = ...) -> List[Tuple[FloatArray, FloatArray]]: ...
@overload
def poly_fit(x: pd.Series, degree: SupportsIndex, first: SupportsIndex = ...,
             span: Optional[SupportsIndex] = ..., *, nan_policy: NanPolicy = ...) -> pd.Series: ...
@overload
def poly_fit(x: npt.ArrayLike, degree: SupportsIndex, first: SupportsIndex = ...,
             span: Optional[SupportsIndex] = ..., *, nan_policy: NanPolicy = ...) -> FloatArray: ...
