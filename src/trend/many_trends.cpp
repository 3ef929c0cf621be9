// The lanes of a kernel hold `lanes` series side by side: buffer[j * lanes + l] is value j of
// lane l. Series are gathered into it by the caller's strides and their trends scattered back,
// a group of lanes at a time; lanes beyond the last series hold zeros, whose results are
// dropped. The gather and the scatter run along the smaller stride in their inner loop.
#include "trend/many_trends.h"

#include <limits>

#include "frame/working_storage.h"
#include "trend/trend_factorisation.h"

namespace quillane {

namespace {

std::ptrdiff_t magnitude(std::ptrdiff_t stride) { return stride < 0 ? -stride : stride; }

// Copies value j of lane l, for l < count and j < n, from `from` to `to`; the inner loop runs
// over lanes when `lanesInner`.
template <class From, class To>
void copyLanes(std::int32_t count, std::int32_t n, bool lanesInner, From from, To to) {
  if (lanesInner) {
    for (std::int32_t j = 0; j < n; ++j) {
      for (std::int32_t l = 0; l < count; ++l) to(l, j) = from(l, j);
    }
  } else {
    for (std::int32_t l = 0; l < count; ++l) {
      for (std::int32_t j = 0; j < n; ++j) to(l, j) = from(l, j);
    }
  }
}

struct LaneBuffer {
  double* values;
  std::int32_t lanes;
  double& operator()(std::int32_t l, std::int32_t j) const {
    return values[static_cast<std::ptrdiff_t>(j) * lanes + l];
  }
};

template <class Value>
struct StridedAccess {
  Value* values;
  std::ptrdiff_t strideOfLane, strideOfValue;
  Value& operator()(std::int32_t l, std::int32_t j) const {
    return values[l * strideOfLane + j * strideOfValue];
  }
  bool lanesInner() const { return magnitude(strideOfLane) <= magnitude(strideOfValue); }
};

void zeroLanes(LaneBuffer buffer, std::int32_t from, std::int32_t n) {
  for (std::int32_t j = 0; j < n; ++j) {
    for (std::int32_t l = from; l < buffer.lanes; ++l) buffer(l, j) = 0.0;
  }
}

}  // namespace

void solveHPFMany(const LaneKernel& kernel, const double* coefficientBlock, std::int32_t n,
                  std::int32_t seriesCount, StridedSeries<const double> series,
                  StridedSeries<double> trend) {
  const std::int32_t lanes = kernel.lanes;
  WorkingStorage<2> storage;
  RowFactor* factors = obtainRowFactors(storage, n);
  const LaneBuffer buffer{storage.obtain(std::int64_t{lanes} * n), lanes};
  factoriseTrend(coefficientBlock, n, factors);

  for (std::int32_t first = 0; first < seriesCount; first += lanes) {
    const std::int32_t count = seriesCount - first < lanes ? seriesCount - first : lanes;
    const StridedAccess<const double> from{series.values + first * series.seriesStride,
                                           series.seriesStride, series.valueStride};
    copyLanes(count, n, from.lanesInner(), from, buffer);
    if (count < lanes) zeroLanes(buffer, count, n);
    kernel.solveLanes(factors, n, buffer.values);
    const StridedAccess<double> to{trend.values + first * trend.seriesStride, trend.seriesStride,
                                   trend.valueStride};
    copyLanes(count, n, to.lanesInner(), buffer, to);
  }
}

void rollingTrendLastValues(const LaneKernel& kernel, const double* coefficientBlock,
                            std::int32_t n, std::int32_t window, const double* series,
                            double* lastValues) {
  const std::int32_t lanes = kernel.lanes;
  WorkingStorage<3> storage;
  RowFactor* factors = obtainRowFactors(storage, window);
  double* partialSeries = storage.obtain(std::int64_t{window} + lanes);
  double* partialLast = storage.obtain(lanes);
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
  for (std::int32_t i = 0; i < window - 1; ++i) {
    lastValues[i] = std::numeric_limits<double>::quiet_NaN();
  }
}

void windowTrends(const LaneKernel& kernel, const double* coefficientBlock, std::int32_t n,
                  std::int32_t window, const double* series, double* trends,
                  std::ptrdiff_t windowStride) {
  const std::int32_t lanes = kernel.lanes;
  WorkingStorage<2> storage;
  RowFactor* factors = obtainRowFactors(storage, window);
  const LaneBuffer buffer{storage.obtain(std::int64_t{lanes} * window), lanes};
  factoriseTrend(coefficientBlock, window, factors);

  const std::int32_t windows = n - window + 1;
  for (std::int32_t first = 0; first < windows; first += lanes) {
    const std::int32_t count = windows - first < lanes ? windows - first : lanes;
    copyLanes(count, window, true, StridedAccess<const double>{series + first, 1, 1}, buffer);
    if (count < lanes) zeroLanes(buffer, count, window);
    kernel.solveLanes(factors, window, buffer.values);
    const StridedAccess<double> to{trends + first * windowStride, windowStride, 1};
    copyLanes(count, window, false, buffer, to);
  }
}

}  // namespace quillane
