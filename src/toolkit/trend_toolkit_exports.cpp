// The trend toolkit's C functions: coefficient blocks from a weight or a period, and the trends
// of many series and of rolling windows with one shared factorisation.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "quillane_toolkit.h"

#include "toolkit/toolkit_call.h"
#include "trend/gapped_windows.h"
#include "trend/hpf_coefficients.h"
#include "trend/lane_kernels.h"
#include "trend/many_trends.h"

namespace {

// |stride| (count - 1), or -1 when it does not fit a ptrdiff_t.
std::ptrdiff_t reach(std::int32_t count, std::ptrdiff_t stride) {
  // One element or none spans no distance, whatever the stride, PTRDIFF_MIN included.
  if (count <= 1) return 0;
  // PTRDIFF_MIN has no positive counterpart, so it must be refused before the negation below.
  if (stride == PTRDIFF_MIN) return -1;
  const std::ptrdiff_t step = stride < 0 ? -stride : stride;
  std::ptrdiff_t result = 0;
  // The sign of the stride is already gone: count 5 with stride -3 gives 3 * 4 = 12.
  if (__builtin_mul_overflow(step, static_cast<std::ptrdiff_t>(count - 1), &result)) return -1;
  return result;
}

// Every element of `count` series of `values` values lies at an offset whose distance in bytes
// a ptrdiff_t holds: the element offsets are scaled by sizeof(double) in the address
// arithmetic, so an element count that fits but whose byte count does not would wrap.
bool offsetsFit(std::int32_t count, std::ptrdiff_t seriesStride, std::int32_t values,
                std::ptrdiff_t valueStride) {
  constexpr std::ptrdiff_t mostElements =
      PTRDIFF_MAX / static_cast<std::ptrdiff_t>(sizeof(double));
  // The farthest element is the last value of the last series, so the two reaches add: 3 series
  // 100 apart, each of 50 adjacent values, span 200 + 49 = 249 elements. With strides of opposite
  // sign the sum is the distance between the two extreme elements.
  const std::ptrdiff_t a = reach(count, seriesStride), b = reach(values, valueStride);
  std::ptrdiff_t sum = 0;
  // Both reaches are tested for the -1 mark before they are added, since a -1 could otherwise
  // vanish in a plausible sum.
  return a >= 0 && b >= 0 && !__builtin_add_overflow(a, b, &sum) && sum <= mostElements;
}

// The trend positions of the series are distinct: one stride steps over the whole extent of
// the other.
bool distinctPositions(std::int32_t count, std::ptrdiff_t seriesStride, std::int32_t values,
                       std::ptrdiff_t valueStride) {
  // A zero value stride would write all values of a trend to one place. The caller has required at
  // least two values by now.
  if (valueStride == 0) return false;
  // The series stride is never stepped with a single series, so it may be anything here, 0
  // included.
  if (count <= 1) return true;
  if (seriesStride == 0) return false;
  // Neither reach may be the -1 mark here, because any stride would compare greater than it;
  // hpTrendMany therefore runs offsetsFit on the same strides first.
  const std::ptrdiff_t valuesReach = reach(values, valueStride);
  const std::ptrdiff_t seriesReach = reach(count, seriesStride);
  // reach(2, stride) is just |stride|. Either the series lie one after another (50 adjacent values
  // reach 49, so a series stride of 50 passes and 49 collides), or they are interleaved (3
  // adjacent series reach 2, so a value stride of 3 passes). The test is sufficient, not
  // necessary: 3 series of 4 values with strides 2 and 3 have distinct positions, yet are refused.
  return reach(2, seriesStride) > valuesReach || reach(2, valueStride) > seriesReach;
}

bool windowFits(std::int32_t valueCount, std::int32_t window) {
  // Passing also implies valueCount >= 2, and keeps the number of windows, valueCount - window +
  // 1, between 1 and valueCount - 1.
  return window >= 2 && window <= valueCount;
}

// A caller's workspace (or none: the call obtains its own) holds `needed` doubles.
bool workspaceHolds(const double* workspace, std::int64_t workspaceDoubles,
                    std::int64_t needed) {
  // With a null workspace the length is ignored, which lets the functions without a workspace
  // parameter pass nullptr and 0.
  return workspace == nullptr || workspaceDoubles >= needed;
}

// Each function's checks and work, with the caller's workspace or its own storage.
int hpTrendMany(const double* coefficientBlock, std::int32_t valueCount, std::int32_t seriesCount,
                const double* series, std::ptrdiff_t seriesStride, std::ptrdiff_t valueStride,
                double* trend, std::ptrdiff_t trendSeriesStride, std::ptrdiff_t trendValueStride,
                double* workspace, std::int64_t workspaceDoubles) {
  if (valueCount < 2 || seriesCount < 0) return QUILLANE_ERROR_ARGUMENT;
  // The need is computed for the most lanes built, not for the lanes of the kernel chosen at run
  // time, and matches what quillane_workspace_size reports. It does not depend on seriesCount, and
  // a workspace that is too short is refused even when there are no series.
  if (!workspaceHolds(workspace, workspaceDoubles,
                      quillane::manyTrendsStorageDoubles(valueCount, quillane::mostBuiltLanes()))) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  // No series: nothing is read or written, so no array, the block included, is needed.
  if (seriesCount == 0) return QUILLANE_OK;
  // Only the trend positions must be distinct, since they are written; the input may overlap
  // itself, so a series stride of 0 reads one series repeatedly. The trend's offsetsFit must stay
  // ahead of distinctPositions, which relies on reaches that fit.
  if (coefficientBlock == nullptr || series == nullptr || trend == nullptr ||
      !offsetsFit(seriesCount, seriesStride, valueCount, valueStride) ||
      !offsetsFit(seriesCount, trendSeriesStride, valueCount, trendValueStride) ||
      !distinctPositions(seriesCount, trendSeriesStride, valueCount, trendValueStride)) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  return quillane::runToolkit([&] {
    // Each braced group is a start pointer, the stride between series and the stride between
    // values. A null workspace makes the solver obtain its own storage, whose failure runToolkit
    // turns into a status.
    quillane::solveHPFMany(quillane::laneKernel(), coefficientBlock, valueCount, seriesCount,
                           {series, seriesStride, valueStride},
                           {trend, trendSeriesStride, trendValueStride}, workspace);
    return QUILLANE_OK;
  });
}

int hpTrendRolling(const double* coefficientBlock, std::int32_t valueCount, std::int32_t window,
                   const double* series, double* lastValues, double* workspace,
                   std::int64_t workspaceDoubles) {
  // windowFits comes before the storage formula, so that formula only sees a window in range. The
  // storage follows the window, not the length of the series, and uses the rolling lane count,
  // which is separate from the one in hpTrendMany.
  if (coefficientBlock == nullptr || series == nullptr || lastValues == nullptr ||
      !windowFits(valueCount, window) ||
      !workspaceHolds(workspace, workspaceDoubles,
                      quillane::rollingTrendStorageDoubles(window,
                                                           quillane::mostBuiltRollingLanes()))) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  return quillane::runToolkit([&] {
    quillane::rollingTrendLastValues(quillane::laneKernel(), coefficientBlock, valueCount, window,
                                     series, lastValues, workspace);
    return QUILLANE_OK;
  });
}

int hpTrendWindows(const double* coefficientBlock, std::int32_t valueCount, std::int32_t window,
                   const double* series, double* trends, std::ptrdiff_t windowStride,
                   double* workspace, std::int64_t workspaceDoubles) {
  // A windowStride of at least window keeps the trends of neighbouring windows apart. The window
  // count is formed only after windowFits has passed: 100 values with window 20 give 81 windows,
  // and at stride 20 the last element lies at 80 * 20 + 19 = 1619. The workspace is sized as in
  // hpTrendMany, with a window in the place of a series.
  if (coefficientBlock == nullptr || series == nullptr || trends == nullptr ||
      !windowFits(valueCount, window) || windowStride < window ||
      !offsetsFit(valueCount - window + 1, windowStride, window, 1) ||
      !workspaceHolds(workspace, workspaceDoubles,
                      quillane::manyTrendsStorageDoubles(window, quillane::mostBuiltLanes()))) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  return quillane::runToolkit([&] {
    quillane::windowTrends(quillane::laneKernel(), coefficientBlock, valueCount, window, series,
                           trends, windowStride, workspace);
    return QUILLANE_OK;
  });
}

}  // namespace

extern "C" {

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_block_from_lambda(
    double lambda, double* coefficientBlock) {
  // isfinite is what stops a NaN, for which lambda < 0.0 is false. A lambda of 0 is accepted.
  if (coefficientBlock == nullptr || !std::isfinite(lambda) || lambda < 0.0) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  quillane::fillHpfCoefficientsFromLambda(lambda, coefficientBlock);
  return QUILLANE_OK;
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_block_from_period(
    std::int32_t period, double* coefficientBlock) {
  // Zero is the only period refused here; a negative one is passed on to fillHpfCoefficients.
  if (coefficientBlock == nullptr || period == 0) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  quillane::fillHpfCoefficients(period, coefficientBlock);
  return QUILLANE_OK;
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_many(
    const double* coefficientBlock, std::int32_t valueCount, std::int32_t seriesCount,
    const double* series, std::ptrdiff_t seriesStride, std::ptrdiff_t valueStride, double* trend,
    std::ptrdiff_t trendSeriesStride, std::ptrdiff_t trendValueStride) {
  // nullptr and 0 ask the shared function to let the call obtain its own storage.
  return hpTrendMany(coefficientBlock, valueCount, seriesCount, series, seriesStride,
                     valueStride, trend, trendSeriesStride, trendValueStride, nullptr, 0);
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_rolling(
    const double* coefficientBlock, std::int32_t valueCount, std::int32_t window,
    const double* series, double* lastValues) {
  return hpTrendRolling(coefficientBlock, valueCount, window, series, lastValues, nullptr, 0);
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_windows(
    const double* coefficientBlock, std::int32_t valueCount, std::int32_t window,
    const double* series, double* trends, std::ptrdiff_t windowStride) {
  return hpTrendWindows(coefficientBlock, valueCount, window, series, trends, windowStride,
                        nullptr, 0);
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_workspace_hp_trend_many(
    const double* coefficientBlock, std::int32_t valueCount, std::int32_t seriesCount,
    const double* series, std::ptrdiff_t seriesStride, std::ptrdiff_t valueStride, double* trend,
    std::ptrdiff_t trendSeriesStride, std::ptrdiff_t trendValueStride, double* workspace,
    std::int64_t workspaceDoubles) {
  // Null has to be refused here: in hpTrendMany it means that the call obtains its own storage, so
  // a host that meant to supply the storage would get an allocation instead of an error.
  if (workspace == nullptr) return QUILLANE_ERROR_ARGUMENT;
  return hpTrendMany(coefficientBlock, valueCount, seriesCount, series, seriesStride,
                     valueStride, trend, trendSeriesStride, trendValueStride, workspace,
                     workspaceDoubles);
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_workspace_hp_trend_rolling(
    const double* coefficientBlock, std::int32_t valueCount, std::int32_t window,
    const double* series, double* lastValues, double* workspace, std::int64_t workspaceDoubles) {
  // The length to ask quillane_workspace_size for is the window, not valueCount.
  if (workspace == nullptr) return QUILLANE_ERROR_ARGUMENT;
  return hpTrendRolling(coefficientBlock, valueCount, window, series, lastValues, workspace,
                        workspaceDoubles);
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_workspace_hp_trend_windows(
    const double* coefficientBlock, std::int32_t valueCount, std::int32_t window,
    const double* series, double* trends, std::ptrdiff_t windowStride, double* workspace,
    std::int64_t workspaceDoubles) {
  if (workspace == nullptr) return QUILLANE_ERROR_ARGUMENT;
  return hpTrendWindows(coefficientBlock, valueCount, window, series, trends, windowStride,
                        workspace, workspaceDoubles);
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_rolling_omit(
    const double* coefficientBlock, std::int32_t valueCount, std::int32_t window,
    const double* series, double* lastValues) {
  // zeroWeightBridgesGap is given the block and the series, so it runs last, once the pointers and
  // the window have passed. When it returns true the call is refused before lastValues is handed
  // to the solver.
  if (coefficientBlock == nullptr || series == nullptr || lastValues == nullptr ||
      !windowFits(valueCount, window) ||
      quillane::zeroWeightBridgesGap(coefficientBlock, valueCount, window, series)) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  // This variant has no workspace parameter; running out of working storage comes back as
  // QUILLANE_ERROR_NO_MEMORY.
  return quillane::runToolkit([&] {
    quillane::rollingTrendOmitting(quillane::laneKernel(), coefficientBlock, valueCount, window,
                                   series, lastValues);
    return QUILLANE_OK;
  });
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_windows_omit(
    const double* coefficientBlock, std::int32_t valueCount, std::int32_t window,
    const double* series, double* trends, std::ptrdiff_t windowStride) {
  // The layout rules are those of hpTrendWindows, so a change to one belongs in the other as well.
  // The gap test again stands last, behind the checks on its arguments.
  if (coefficientBlock == nullptr || series == nullptr || trends == nullptr ||
      !windowFits(valueCount, window) || windowStride < window ||
      !offsetsFit(valueCount - window + 1, windowStride, window, 1) ||
      quillane::zeroWeightBridgesGap(coefficientBlock, valueCount, window, series)) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  return quillane::runToolkit([&] {
    quillane::windowTrendsOmitting(quillane::laneKernel(), coefficientBlock, valueCount, window,
                                   series, trends, windowStride);
    return QUILLANE_OK;
  });
}

}  // extern "C"
