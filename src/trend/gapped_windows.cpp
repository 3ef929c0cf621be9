/*
 * Handles gaps by running the plain many-window computation over the whole series first, then
 * overwriting the results of just those windows that hold a NaN. One ascending scan finds these
 * windows; each is reduced to the stretch between its outermost present values and solved there
 * with 0/1 weights. Scratch is obtained once, before the plain pass writes results, and reused by
 * every solve. The zero-lambda check is separate and is not called by the two trend functions.
 */
#include "trend/gapped_windows.h"

#include <limits>

#include "frame/working_storage.h"
#include "trend/banded_solve.h"
#include "trend/hpf_coefficients.h"
#include "trend/many_trends.h"
#include "trend/weighted_trend.h"

namespace quillane {

namespace {

// NaN is the one double unequal to itself, so infinities count as present. Compiler modes that
// assume no NaNs would break this test.
bool isMissing(double value) { return value != value; }

constexpr double missing = std::numeric_limits<double>::quiet_NaN();

// The present values of series[start .. start + window - 1]: the first and last of them and
// how many there are.
struct Span {
  // Indices are absolute in the series, not relative to the window. With nothing present, last -
  // first + 1 is 0.
  std::int32_t first = 0, last = -1, present = 0;
};

Span presentSpan(const double* series, std::int32_t start, std::int32_t window) {
  Span span;
  for (std::int32_t i = start; i < start + window; ++i) {
    if (isMissing(series[i])) continue;
    if (span.present == 0) span.first = i;
    span.last = i;
    ++span.present;
  }
  return span;
}

// The scratch of one span's solve.
struct SpanSolver {
  const double* block;
  TrendBands bands;
  double* weights;

  // The weighted trend of series[span.first .. span.last] into trend[0 ..]; span.present >= 2.
  void solve(const double* series, const Span& span, double* trend) const {
    const std::int32_t m = span.last - span.first + 1;
    for (std::int32_t j = 0; j < m; ++j) {
      weights[j] = isMissing(series[span.first + j]) ? 0.0 : 1.0;
    }
    weightedTrendInBands(block, m, series + span.first, weights, trend, bands);
  }
};

// Takes four blocks from storage, so MaxBlocks must be at least 4. The solver only borrows them
// and must not outlive storage. A span never exceeds its window, so window doubles suffice.
template <std::size_t MaxBlocks>
SpanSolver obtainSpanSolver(WorkingStorage<MaxBlocks>& storage, const double* block,
                            std::int32_t window) {
  SpanSolver solver;
  solver.block = block;
  solver.bands.w = storage.obtain(window);
  solver.bands.alpha = storage.obtain(window);
  solver.bands.beta = storage.obtain(window);
  solver.weights = storage.obtain(window);
  return solver;
}

// Calls visit(start) for every window start whose window holds a missing value, ascending.
template <class Visit>
void forEachGappedWindow(const double* series, std::int32_t n, std::int32_t window,
                         Visit&& visit) {
  // The newest missing index is enough: a window is gapped exactly when that index is at or after
  // its start. With window 3 and a lone NaN at index 2, starts 0, 1 and 2 are visited, start 3 is
  // not. The seeding loop reads window - 1 values without checking n.
  std::int32_t lastMissing = -1;
  for (std::int32_t i = 0; i < window - 1; ++i) {
    if (isMissing(series[i])) lastMissing = i;
  }
  for (std::int32_t end = window - 1; end < n; ++end) {
    if (isMissing(series[end])) lastMissing = end;
    const std::int32_t start = end - window + 1;
    if (lastMissing >= start) visit(start);
  }
}

}  // namespace

bool zeroWeightBridgesGap(const double* coefficientBlock, std::int32_t n, std::int32_t window,
                          const double* series) {
  if (coefficientBlock[HpfSlot::lambda] != 0.0) return false;
  std::int32_t previous = -1;
  for (std::int32_t i = 0; i < n; ++i) {
    if (isMissing(series[i])) continue;
    // Both neighbours fit in one window only if their distance is at most window - 1. With window
    // 4, present values at 2 and 5 qualify; 2 and 6 do not.
    if (previous >= 0 && i - previous >= 2 && i - previous <= window - 1) return true;
    previous = i;
  }
  return false;
}

void rollingTrendOmitting(const LaneKernel& kernel, const double* coefficientBlock,
                          std::int32_t n, std::int32_t window, const double* series,
                          double* lastValues) {
  WorkingStorage<6> storage;
  double* original = storage.obtain(n);
  const SpanSolver solver = obtainSpanSolver(storage, coefficientBlock, window);
  double* spanTrend = storage.obtain(window);
  // The plain pass may overwrite series through lastValues, so the later span solves read this
  // copy.
  for (std::int32_t i = 0; i < n; ++i) original[i] = series[i];

  rollingTrendLastValues(kernel, coefficientBlock, n, window, original, lastValues);
  forEachGappedWindow(original, n, window, [&](std::int32_t start) {
    const std::int32_t end = start + window - 1;
    const Span span = presentSpan(original, start, window);
    if (span.present < 2 || span.last != end) {
      lastValues[end] = missing;
      return;
    }
    solver.solve(original, span, spanTrend);
    lastValues[end] = spanTrend[span.last - span.first];
  });
}

void windowTrendsOmitting(const LaneKernel& kernel, const double* coefficientBlock,
                          std::int32_t n, std::int32_t window, const double* series,
                          double* trends, std::ptrdiff_t windowStride) {
  WorkingStorage<4> storage;
  const SpanSolver solver = obtainSpanSolver(storage, coefficientBlock, window);

  windowTrends(kernel, coefficientBlock, n, window, series, trends, windowStride);
  forEachGappedWindow(series, n, window, [&](std::int32_t start) {
    double* trend = trends + start * windowStride;
    const Span span = presentSpan(series, start, window);
    // These defaults make the loop below fill the entire window with NaN. For start 10, window 5
    // and present values 11 to 13, the solve writes positions 1 to 3, and 0 and 4 become NaN.
    std::int32_t solvedFrom = window, solvedTo = window;  // [from, to) written by the solve
    if (span.present >= 2) {
      solvedFrom = span.first - start;
      solvedTo = span.last - start + 1;
      solver.solve(series, span, trend + solvedFrom);
    }
    for (std::int32_t j = 0; j < window; ++j) {
      if (j < solvedFrom || j >= solvedTo) trend[j] = missing;
    }
  });
}

}  // namespace quillane
