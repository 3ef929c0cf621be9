// Trends of many series of one length, and of every window of a series, with the factorisation
// shared: the forward sweep's data-independent half is computed once per call and the rest runs
// in SIMD lanes, every lane's result bit for bit solveHPF's on its series.
//
// Arguments are taken as valid (the toolkit's functions check them first). Working storage is
// one block obtained before anything is written (std::bad_alloc leaves every caller array
// unchanged), or the caller's `workspace` of the stated size when given, apart from every other
// array: its contents on entry are never read, on return they are of no use.
#ifndef QUILLANE_TREND_MANY_TRENDS_H
#define QUILLANE_TREND_MANY_TRENDS_H

#include <cstddef>
#include <cstdint>

#include "trend/lane_kernels.h"

namespace quillane {

// A set of series (or trends) in a caller's array: value j of series k is at
// values[k * seriesStride + j * valueStride].
template <class Value>
struct StridedSeries {
  Value* values;
  std::ptrdiff_t seriesStride;
  std::ptrdiff_t valueStride;
};

// Trends of seriesCount series of n >= 2 values. trend may be series with the same strides;
// otherwise they do not overlap and the trend positions are distinct.
// Working storage: manyTrendsStorageDoubles(n, kernel.lanes) = 8 n + lanes (n + 3) doubles.
void solveHPFMany(const LaneKernel& kernel, const double* coefficientBlock, std::int32_t n,
                  std::int32_t seriesCount, StridedSeries<const double> series,
                  StridedSeries<double> trend, double* workspace = nullptr);
std::int64_t manyTrendsStorageDoubles(std::int32_t n, std::int32_t lanes);

// lastValues[i] for i >= window - 1: the last trend value of series[i - window + 1 .. i];
// lastValues[0 .. window - 2] = NaN. 2 <= window <= n; lastValues may be series.
// Working storage: rollingTrendStorageDoubles(window, kernel.rollingLanes) = 6 window +
// 2 lanes doubles.
void rollingTrendLastValues(const LaneKernel& kernel, const double* coefficientBlock,
                            std::int32_t n, std::int32_t window, const double* series,
                            double* lastValues, double* workspace = nullptr);
std::int64_t rollingTrendStorageDoubles(std::int32_t window, std::int32_t lanes);

// The trend of window k = series[k .. k + window - 1] to trends[k * windowStride + j]: the
// windows as many series, one step apart. 2 <= window <= n, windowStride >= window, trends
// apart from series. Working storage: manyTrendsStorageDoubles(window, kernel.lanes).
void windowTrends(const LaneKernel& kernel, const double* coefficientBlock, std::int32_t n,
                  std::int32_t window, const double* series, double* trends,
                  std::ptrdiff_t windowStride, double* workspace = nullptr);

}  // namespace quillane

#endif  // QUILLANE_TREND_MANY_TRENDS_H
