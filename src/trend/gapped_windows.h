// Rolling and windowed trends of a series with missing values (NaN). A window without a NaN
// keeps the bits of the plain computation (many_trends.h). A window holding one is solved on
// its own, and only over its span, from its first present value to its last: the weighted
// trend (weighted_trend.h) of that stretch with weight 1 where a value is present and 0 where
// it is missing, so interior gaps are bridged. Positions of the window before its span or
// after it are NaN, and so is every position of a window with fewer than two present values.
// (The weighted trend of the whole window with those weights is the same in exact arithmetic:
// beyond the span the minimiser only extends the trend by its straight line.)
//
// Arguments are taken as valid (the toolkit's functions check them first, the refusal of
// zeroWeightBridgesGap included). Working storage is obtained before anything is written;
// std::bad_alloc leaves every caller array unchanged.
#ifndef QUILLANE_TREND_GAPPED_WINDOWS_H
#define QUILLANE_TREND_GAPPED_WINDOWS_H

#include <cstddef>
#include <cstdint>

#include "trend/lane_kernels.h"

namespace quillane {

// Whether lambda (slot 0) is 0 and a window of `window` values holds a missing value with
// present values on both sides: that row of the weighted system is then a zero pivot.
bool zeroWeightBridgesGap(const double* coefficientBlock, std::int32_t n, std::int32_t window,
                          const double* series);

// rollingTrendLastValues with missing values; lastValues may be series. Working storage:
// n + 5 window doubles, then that of rollingTrendLastValues.
void rollingTrendOmitting(const LaneKernel& kernel, const double* coefficientBlock,
                          std::int32_t n, std::int32_t window, const double* series,
                          double* lastValues);

// windowTrends with missing values; trends apart from series. Working storage: 4 window
// doubles, then that of windowTrends.
void windowTrendsOmitting(const LaneKernel& kernel, const double* coefficientBlock,
                          std::int32_t n, std::int32_t window, const double* series,
                          double* trends, std::ptrdiff_t windowStride);

}  // namespace quillane

#endif  // QUILLANE_TREND_GAPPED_WINDOWS_H
