// A kernel solves `lanes` series side by side, a group at a time: it gathers each row of the
// group's series by the caller's strides, keeps the forward values in a buffer of n rows of
// lanes, and scatters the trend back as it substitutes. In the last group, lanes beyond the
// last series repeat it, so nothing outside the caller's extents is touched. Long series
// (longSeriesRows) take the kernel's long-series group where their values lie one after another,
// and its side-by-side group, as many whole groups as there are, where they lie side by side.
// Series and windows of two or three values take the closed forms of short_trends.h instead,
// before any kernel.
#include "trend/many_trends.h"

#include <array>
#include <limits>

#include "frame/working_storage.h"
#include "trend/pentadiagonal_steps.h"
#include "trend/short_trends.h"
#include "trend/trend_factorisation.h"

namespace quillane {

namespace {

// The lane offsets of the group that starts with series `first` of `count`, `stride` apart,
// and how the group lies.
LaneLayout groupOffsets(std::int32_t first, std::int32_t count, std::int32_t lanes,
                        std::ptrdiff_t stride, std::ptrdiff_t valueStride,
                        std::ptrdiff_t* offsets) {
  for (std::int32_t l = 0; l < lanes; ++l) {
    const std::int32_t k = first + l < count ? l : count - 1 - first;
    offsets[l] = k * stride;
  }
  if (stride == 1 && first + lanes <= count) return LaneLayout::lanesAdjacent;
  return valueStride == 1 ? LaneLayout::valueRuns : LaneLayout::strided;
}

// The matrix rows (3 n), their factorisation (5 n) and the rows of the lanes in flight.
std::array<std::int64_t, 3> manyTrendsArrays(std::int32_t n, std::int32_t lanes) {
  return {std::int64_t{3} * n, std::int64_t{5} * n, std::int64_t{lanes} * (std::int64_t{n} + 3)};
}

// The factorisation (5 window) and the staging of the last, part-filled group of windows.
std::array<std::int64_t, 3> rollingArrays(std::int32_t window, std::int32_t lanes) {
  return {std::int64_t{5} * window, std::int64_t{window} + lanes, lanes};
}

}  // namespace

std::int64_t manyTrendsStorageDoubles(std::int32_t n, std::int32_t lanes) {
  return totalDoubles(manyTrendsArrays(n, lanes));
}

std::int64_t rollingTrendStorageDoubles(std::int32_t window, std::int32_t lanes) {
  return totalDoubles(rollingArrays(window, lanes));
}

void solveHPFMany(const LaneKernel& kernel, const double* coefficientBlock, std::int32_t n,
                  std::int32_t seriesCount, StridedSeries<const double> series,
                  StridedSeries<double> trend, double* workspace) {
  const std::int32_t lanes = kernel.lanes;
  const auto counts = manyTrendsArrays(n, lanes);
  WorkingStorage<1> storage;
  if (workspace == nullptr) workspace = storage.obtain(totalDoubles(counts));
  const auto [entryRows, factorRows, buffer] = carveArrays(workspace, counts);
  BandRow* entries = reinterpret_cast<BandRow*>(entryRows);
  RowFactor* factors = reinterpret_cast<RowFactor*>(factorRows);
  if (isShortSystem(n)) {
    // Two or three values: the closed forms of short_trends.h, series by series.
    for (std::int32_t k = 0; k < seriesCount; ++k) {
      double values[3];
      const double* from = series.values + k * series.seriesStride;
      for (std::int32_t j = 0; j < n; ++j) values[j] = from[j * series.valueStride];
      shortTrend(coefficientBlock, n, values, values);
      double* to = trend.values + k * trend.seriesStride;
      for (std::int32_t j = 0; j < n; ++j) to[j * trend.valueStride] = values[j];
    }
    return;
  }
  assembleRows(coefficientBlock, n, entries);

  // The storage stays sized for kernel.lanes: a long series' narrower group uses less of it,
  // and the side-by-side group none.
  std::ptrdiff_t seriesOffsets[maxKernelLanes], trendOffsets[maxKernelLanes];
  std::int32_t first = 0;
  double* const groupBuffer = buffer;  // a lambda may not capture a structured binding in C++17
  const auto solveGroups = [&](std::int32_t groupLanes, const auto solve, std::int32_t upTo) {
    for (; first < upTo; first += groupLanes) {
      const LaneLayout seriesLayout = groupOffsets(first, seriesCount, groupLanes,
                                                   series.seriesStride, series.valueStride,
                                                   seriesOffsets);
      const LaneLayout trendLayout = groupOffsets(first, seriesCount, groupLanes,
                                                  trend.seriesStride, trend.valueStride,
                                                  trendOffsets);
      // The first group computes the factorisation that the others use.
      solve(first == 0 ? entries : nullptr, factors, n,
            {series.values + first * series.seriesStride, seriesOffsets, series.valueStride,
             seriesLayout},
            groupBuffer,
            {trend.values + first * trend.seriesStride, trendOffsets, trend.valueStride,
             trendLayout});
    }
  };
  const bool longSeries = n > longSeriesRows(kernel.lanes);
  if (longSeries && kernel.sideBySideLanes > 0 && series.seriesStride == 1 &&
      trend.seriesStride == 1) {
    const std::int32_t wide = kernel.sideBySideLanes;
    solveGroups(wide, kernel.solveSideBySide, seriesCount - seriesCount % wide);
  }
  if (longSeries && series.valueStride == 1 && trend.valueStride == 1) {
    solveGroups(kernel.longSeriesLanes, kernel.solveLongSeries, seriesCount);
  } else {
    solveGroups(lanes, kernel.solveLanes, seriesCount);
  }
}

void rollingTrendLastValues(const LaneKernel& kernel, const double* coefficientBlock,
                            std::int32_t n, std::int32_t window, const double* series,
                            double* lastValues, double* workspace) {
  const std::int32_t lanes = kernel.rollingLanes;
  const auto counts = rollingArrays(window, lanes);
  WorkingStorage<1> storage;
  if (workspace == nullptr) workspace = storage.obtain(totalDoubles(counts));
  const auto [factorRows, partialSeries, partialLast] = carveArrays(workspace, counts);
  RowFactor* factors = reinterpret_cast<RowFactor*>(factorRows);

  if (isShortSystem(window)) {
    // Windows of two or three values: the closed forms of short_trends.h, descending, so that
    // in place every window is read before anything of it is written.
    const double lambda = coefficientBlock[HpfSlot::lambda];
    for (std::int32_t i = n - 1; i >= window - 1; --i) {
      lastValues[i] = window == 2
                          ? series[i]
                          : trendOfThree(lambda, series[i - 2], series[i - 1], series[i]).x2;
    }
  } else {
    factoriseTrend(coefficientBlock, window, factors);
    // Window s ends at index s + window - 1. The groups run from the last window down, so that
    // when lastValues is series each group's writes lie above everything the groups below read.
    const std::int32_t windows = n - window + 1;
    std::int32_t end = windows;
    for (; end >= lanes; end -= lanes) {
      const std::int32_t first = end - lanes;
      kernel.lastValues(factors, window, series + first, lastValues + first + window - 1);
    }
    if (end > 0) {
      const std::int32_t span = end + window - 1;
      for (std::int32_t i = 0; i < span; ++i) partialSeries[i] = series[i];
      for (std::int32_t i = span; i < window + lanes; ++i) partialSeries[i] = 0.0;
      kernel.lastValues(factors, window, partialSeries, partialLast);
      for (std::int32_t l = 0; l < end; ++l) lastValues[l + window - 1] = partialLast[l];
    }
  }
  for (std::int32_t i = 0; i < window - 1; ++i) {
    lastValues[i] = std::numeric_limits<double>::quiet_NaN();
  }
}

void windowTrends(const LaneKernel& kernel, const double* coefficientBlock, std::int32_t n,
                  std::int32_t window, const double* series, double* trends,
                  std::ptrdiff_t windowStride, double* workspace) {
  solveHPFMany(kernel, coefficientBlock, window, n - window + 1, {series, 1, 1},
               {trends, windowStride, 1}, workspace);
}

}  // namespace quillane
