// Every SIMD kernel built (skipped where this processor cannot run it), held bit for bit to
// HPFDLLnoLambda on each series and each window (any NaN matches any NaN): random lengths from
// 2 (the closed forms before the kernels) to a
// few thousand, prepared and hand-filled blocks, awkward values, every storage layout, and
// counts that leave the last group of lanes part-filled.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "perf_equivalence/random_inputs.h"
#include "quillane.h"
#include "support/built_kernel_test.h"
#include "trend/lane_kernels.h"
#include "trend/many_trends.h"

namespace quillane::testing {
namespace {

// A block from a period (1, 0 and -6 among them) or filled by hand with any six values.
std::vector<double> randomBlock(RandomInputs& random) {
  static const std::int32_t periods[] = {1, 2, 3, 6, -6, 0, 10, 40, 1000, 100000};
  std::vector<double> block(7, fromBits(0x7ff8dead00000003ULL));
  if (random.chance(0.2)) {
    for (double& slot : block) slot = random.chance(0.05) ? random.special() : random.ordinary();
  } else {
    prepareHPFDLL(periods[random.integer(0, std::size(periods) - 1)], block.data());
  }
  return block;
}

// Mostly short series, where the edge assembly varies, some up to a few thousand values.
std::int32_t randomLength(RandomInputs& random) {
  switch (random.integer(0, 3)) {
    case 0: return random.integer(2, 6);
    case 1: return random.integer(7, 80);
    case 2: return random.integer(81, 600);
    default: return random.integer(601, 3000);
  }
}

std::vector<double> windowTrend(const std::vector<double>& block, std::int32_t n,
                                std::int32_t first, const double* series) {
  std::vector<double> trend(static_cast<std::size_t>(n));
  HPFDLLnoLambda(0, n, first, block.data(), series, trend.data());
  return trend;
}

// Strides of a layout of `count` series of n values: column-major, row-major, padded either
// way, reversed, or (for input only) one series read for all.
struct Layout {
  std::ptrdiff_t seriesStride, valueStride, offset;
  std::size_t size;
};

Layout randomLayout(RandomInputs& random, std::int32_t count, std::int32_t n, bool input) {
  const std::ptrdiff_t k = count, m = n, pad = random.integer(0, 3);
  switch (random.integer(0, input ? 5 : 4)) {
    case 0: return {m, 1, 0, static_cast<std::size_t>(k * m)};
    case 1: return {1, k, 0, static_cast<std::size_t>(k * m)};
    case 2: return {m + pad, 1, 0, static_cast<std::size_t>(k * (m + pad))};
    case 3: return {1, k + pad, 0, static_cast<std::size_t>((k + pad) * m)};
    case 4: return {-(m + pad) * 2, -1 * 2, (k * (m + pad) - 1) * 2,
                    static_cast<std::size_t>(k * (m + pad) * 2)};
    default: return {0, 1, 0, static_cast<std::size_t>(m)};
  }
}

using TrendKernel = BuiltKernelTest<LaneKernel, builtLaneKernel, builtLaneKernelCount>;

TEST_P(TrendKernel, ManySeriesEachAsHPFDLLnoLambda) {
  const LaneKernel& kernel = kernelUnderTest();
  RandomInputs random(0x3a17c0de);
  for (int round = 0; round < 160; ++round) {
    const std::vector<double> block = randomBlock(random);
    const std::int32_t n = randomLength(random);
    const std::int32_t count = random.integer(1, 3 * kernel.lanes + 1);
    const double specialRate = random.chance(0.3) ? 0.02 : 0.0;
    const Layout in = randomLayout(random, count, n, true);
    const Layout out = randomLayout(random, count, n, false);
    std::vector<double> series(in.size);
    for (std::size_t i = 0; i < in.size; i += static_cast<std::size_t>(n)) {
      const std::vector<double> values = random.series(n, specialRate);
      for (std::int32_t j = 0; j < n && i + j < in.size; ++j) series[i + j] = values[j];
    }
    GuardedArray trend(out.size);
    solveHPFMany(kernel, block.data(), n, count,
                 {series.data() + in.offset, in.seriesStride, in.valueStride},
                 {trend.data() + out.offset, out.seriesStride, out.valueStride});
    ASSERT_TRUE(trend.guardsIntact());
    for (std::int32_t k = 0; k < count; ++k) {
      std::vector<double> one(static_cast<std::size_t>(n)), got(static_cast<std::size_t>(n));
      for (std::int32_t j = 0; j < n; ++j) {
        one[j] = series[in.offset + k * in.seriesStride + j * in.valueStride];
        got[j] = trend[out.offset + k * out.seriesStride + j * out.valueStride];
      }
      const std::vector<double> expected = windowTrend(block, n, 0, one.data());
      ASSERT_EQ(firstDifference(got.data(), expected.data(), got.size()), -1)
          << "round " << round << ", n " << n << ", series " << k << " of " << count;
    }
  }
}

TEST_P(TrendKernel, ManySeriesInPlace) {
  const LaneKernel& kernel = kernelUnderTest();
  RandomInputs random(0x3a17c0df);
  const std::vector<double> block = randomBlock(random);
  const std::int32_t n = 37, count = kernel.lanes + 3;
  const std::vector<double> series = random.series(n * count, 0.0);
  std::vector<double> trend(series);
  solveHPFMany(kernel, block.data(), n, count, {trend.data(), 1, count}, {trend.data(), 1, count});
  for (std::int32_t k = 0; k < count; ++k) {
    std::vector<double> one(static_cast<std::size_t>(n));
    for (std::int32_t j = 0; j < n; ++j) one[j] = series[k + j * count];
    const std::vector<double> expected = windowTrend(block, n, 0, one.data());
    for (std::int32_t j = 0; j < n; ++j) {
      ASSERT_TRUE(sameValue(trend[k + j * count], expected[j])) << "series " << k << ", " << j;
    }
  }
}

// The trends of `count` series of n values stored one after another, each held to
// HPFDLLnoLambda: out of place, in place, and into a trend laid out side by side.
void solveRunsIntoEveryTarget(const LaneKernel& kernel, const std::vector<double>& block,
                              std::int32_t n, std::int32_t count,
                              const std::vector<double>& series) {
  const std::ptrdiff_t m = n, k = count;
  struct Target {
    const char* name;
    std::ptrdiff_t seriesStride, valueStride;
    bool inPlace;
  };
  for (const Target& target : {Target{"runs", m, 1, false}, Target{"in place", m, 1, true},
                               Target{"side by side", 1, k, false}}) {
    GuardedArray trend(series.size());
    if (target.inPlace) {
      for (std::size_t i = 0; i < series.size(); ++i) trend[i] = series[i];
    }
    solveHPFMany(kernel, block.data(), n, count,
                 {target.inPlace ? trend.data() : series.data(), m, 1},
                 {trend.data(), target.seriesStride, target.valueStride});
    ASSERT_TRUE(trend.guardsIntact());
    std::vector<double> got(static_cast<std::size_t>(n));
    for (std::int32_t s = 0; s < count; ++s) {
      const std::vector<double> expected = windowTrend(block, n, 0, series.data() + s * m);
      for (std::int32_t j = 0; j < n; ++j) {
        got[j] = trend[s * target.seriesStride + j * target.valueStride];
      }
      ASSERT_EQ(firstDifference(got.data(), expected.data(), got.size()), -1)
          << target.name << ", n " << n << ", series " << s;
    }
  }
}

// Series whose values lie one after another move between the caller's runs and the lanes in
// bands of eight rows, and the rows past the last whole band one by one: every length from the
// shortest the kernels take to beyond three bands (each remainder, a last row that opens a band
// or closes one; values and specials), one after another in and out, in place, and into a trend
// laid out otherwise, with the last group of lanes part-filled.
TEST_P(TrendKernel, ValueRunsAtEveryBandRemainder) {
  const LaneKernel& kernel = kernelUnderTest();
  RandomInputs random(0x3a17c0e2);
  const std::vector<double> block = randomBlock(random);
  const std::int32_t count = kernel.lanes + 3;
  for (std::int32_t n = 4; n <= 3 * 8 + 1; ++n) {
    ASSERT_NO_FATAL_FAILURE(
        solveRunsIntoEveryTarget(kernel, block, n, count, random.series(n * count, 0.02)));
  }
}

// Long series whose values lie one after another go in the kernel's long-series group (narrower
// where the kernel has one) once they pass longSeriesRows: lengths either side of the switch
// (a whole last band and rows past it), out of place, in place and into a trend side by side
// (which keeps the kernel's own group), with the last group part-filled in either group width.
TEST_P(TrendKernel, LongSeriesGroupAroundItsSwitch) {
  const LaneKernel& kernel = kernelUnderTest();
  ASSERT_LE(kernel.longSeriesLanes, kernel.lanes);
  RandomInputs random(0x3a17c0e4);
  const std::vector<double> block = randomBlock(random);
  const std::int32_t count = kernel.lanes + 3, bound = longSeriesRows(kernel.lanes);
  for (const std::int32_t n : {bound, bound + 1, bound + 13}) {
    ASSERT_NO_FATAL_FAILURE(
        solveRunsIntoEveryTarget(kernel, block, n, count, random.series(n * count, 0.0)));
  }
}

// Series side by side keep w in the trend while a group's rows of w fit the caches and in the
// buffer beyond (a few MiB): a length past that bound for every kernel, out of place and in
// place, one full group and one part-filled.
TEST_P(TrendKernel, LongSeriesSideBySide) {
  const LaneKernel& kernel = kernelUnderTest();
  RandomInputs random(0x3a17c0e3);
  const std::vector<double> block = randomBlock(random);
  const std::int32_t n = 40000, count = kernel.lanes + 1;
  ASSERT_GT(std::int64_t{n} * kernel.lanes * 8, std::int64_t{4} << 20);
  const std::vector<double> series = random.series(n * count, 0.001);
  for (const bool inPlace : {false, true}) {
    GuardedArray trend(series.size());
    if (inPlace) {
      for (std::size_t i = 0; i < series.size(); ++i) trend[i] = series[i];
    }
    solveHPFMany(kernel, block.data(), n, count, {inPlace ? trend.data() : series.data(), 1, count},
                 {trend.data(), 1, count});
    ASSERT_TRUE(trend.guardsIntact());
    std::vector<double> one(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < count; ++k) {
      for (std::int32_t j = 0; j < n; ++j) one[j] = series[k + j * count];
      const std::vector<double> expected = windowTrend(block, n, 0, one.data());
      for (std::int32_t j = 0; j < n; ++j) {
        ASSERT_TRUE(sameValue(trend[k + j * count], expected[j]))
            << (inPlace ? "in place" : "apart") << ", series " << k << ", value " << j;
      }
    }
  }
}

// Long series side by side in the series and the trend go, where the kernel names one, in
// groups of sideBySideLanes with w in the trend, the series past the last whole group in the
// kernel's own: lengths either side of the switch, out of place and in place, with two whole
// wide groups and a part-filled one of the kernel's own lanes.
TEST_P(TrendKernel, LongSeriesSideBySideGroupAroundItsSwitch) {
  const LaneKernel& kernel = kernelUnderTest();
  RandomInputs random(0x3a17c0e5);
  const std::vector<double> block = randomBlock(random);
  const std::int32_t wide = kernel.sideBySideLanes > 0 ? kernel.sideBySideLanes : kernel.lanes;
  const std::int32_t count = 2 * wide + 3, bound = longSeriesRows(kernel.lanes);
  for (const std::int32_t n : {bound, bound + 1}) {
    const std::vector<double> series = random.series(n * count, 0.0);
    for (const bool inPlace : {false, true}) {
      GuardedArray trend(series.size());
      if (inPlace) {
        for (std::size_t i = 0; i < series.size(); ++i) trend[i] = series[i];
      }
      solveHPFMany(kernel, block.data(), n, count,
                   {inPlace ? trend.data() : series.data(), 1, count}, {trend.data(), 1, count});
      ASSERT_TRUE(trend.guardsIntact());
      std::vector<double> one(static_cast<std::size_t>(n)), got(static_cast<std::size_t>(n));
      for (std::int32_t k = 0; k < count; ++k) {
        for (std::int32_t j = 0; j < n; ++j) {
          one[j] = series[k + static_cast<std::size_t>(j) * count];
          got[j] = trend[k + static_cast<std::size_t>(j) * count];
        }
        const std::vector<double> expected = windowTrend(block, n, 0, one.data());
        ASSERT_EQ(firstDifference(got.data(), expected.data(), got.size()), -1)
            << (inPlace ? "in place" : "apart") << ", n " << n << ", series " << k;
      }
    }
  }
}

TEST_P(TrendKernel, RollingLastValuesAsWindowSolves) {
  const LaneKernel& kernel = kernelUnderTest();
  RandomInputs random(0x3a17c0e0);
  for (int round = 0; round < 60; ++round) {
    const std::vector<double> block = randomBlock(random);
    const std::int32_t n = random.chance(0.3) ? random.integer(2, 40) : random.integer(41, 1500);
    const std::int32_t window = random.integer(2, n < 200 ? n : 200);
    const std::vector<double> series = random.series(n, random.chance(0.3) ? 0.01 : 0.0);
    const bool inPlace = random.chance(0.3);
    GuardedArray last(static_cast<std::size_t>(n));
    if (inPlace) {
      for (std::int32_t i = 0; i < n; ++i) last[i] = series[i];
    }
    rollingTrendLastValues(kernel, block.data(), n, window, inPlace ? last.data() : series.data(),
                           last.data());
    ASSERT_TRUE(last.guardsIntact());
    for (std::int32_t i = 0; i < n; ++i) {
      if (i < window - 1) {
        ASSERT_TRUE(std::isnan(last[i])) << i;
        continue;
      }
      const std::vector<double> expected =
          windowTrend(block, window, i - window + 1, series.data());
      ASSERT_TRUE(sameValue(last[i], expected.back()))
          << "round " << round << ", n " << n << ", window " << window << ", index " << i
          << (inPlace ? " in place" : "") << ": " << describe(last[i]) << " vs "
          << describe(expected.back());
    }
  }
}

TEST_P(TrendKernel, EveryWindowsTrendAsWindowSolves) {
  const LaneKernel& kernel = kernelUnderTest();
  RandomInputs random(0x3a17c0e1);
  for (int round = 0; round < 40; ++round) {
    const std::vector<double> block = randomBlock(random);
    const std::int32_t n = random.integer(2, 400);
    const std::int32_t window = random.integer(2, n < 120 ? n : 120);
    const std::ptrdiff_t stride = window + random.integer(0, 2);
    const std::int32_t windows = n - window + 1;
    const std::vector<double> series = random.series(n, random.chance(0.3) ? 0.01 : 0.0);
    GuardedArray trends(static_cast<std::size_t>((windows - 1) * stride + window));
    windowTrends(kernel, block.data(), n, window, series.data(), trends.data(), stride);
    ASSERT_TRUE(trends.guardsIntact());
    for (std::int32_t k = 0; k < windows; ++k) {
      const std::vector<double> expected = windowTrend(block, window, k, series.data());
      ASSERT_EQ(firstDifference(trends.data() + k * stride, expected.data(), expected.size()), -1)
          << "round " << round << ", window " << k;
      for (std::ptrdiff_t gap = window; gap < stride && k + 1 < windows; ++gap) {
        ASSERT_EQ(bitsOf(trends[k * stride + gap]), GuardedArray::sentinelBits);
      }
    }
  }
}

// Windows past longSeriesRows take the long-series group too (the windows' values one after
// another, adjacent windows one value apart): a window either side of the switch, enough
// windows for a whole group of either width and a part-filled one.
TEST_P(TrendKernel, LongWindowsAroundTheSwitch) {
  const LaneKernel& kernel = kernelUnderTest();
  RandomInputs random(0x3a17c0e6);
  const std::vector<double> block = randomBlock(random);
  const std::int32_t bound = longSeriesRows(kernel.lanes);
  for (const std::int32_t window : {bound, bound + 1}) {
    const std::int32_t windows = kernel.lanes + 3, n = window + windows - 1;
    const std::vector<double> series = random.series(n, 0.0);
    GuardedArray trends(static_cast<std::size_t>(windows) * window);
    windowTrends(kernel, block.data(), n, window, series.data(), trends.data(), window);
    ASSERT_TRUE(trends.guardsIntact());
    for (std::int32_t k = 0; k < windows; ++k) {
      const std::vector<double> expected = windowTrend(block, window, k, series.data());
      ASSERT_EQ(firstDifference(trends.data() + static_cast<std::size_t>(k) * window,
                                expected.data(), expected.size()),
                -1)
          << "window length " << window << ", window " << k;
    }
  }
}

// The selection takes the last kernel of the list this processor runs, and the baseline runs
// everywhere.
TEST(TrendKernelSelection, WidestRunnable) {
  ASSERT_GE(builtLaneKernelCount(), 1);
  EXPECT_TRUE(processorRuns(0));
  int widest = 0;
  for (int i = 0; i < builtLaneKernelCount(); ++i) {
    if (processorRuns(i)) widest = i;
  }
  EXPECT_EQ(&laneKernel(), &builtLaneKernel(widest)) << laneKernel().name;
}

INSTANTIATE_TEST_SUITE_P(Built, TrendKernel, ::testing::ValuesIn(TrendKernel::indices()),
                         TrendKernel::kernelName);

}  // namespace
}  // namespace quillane::testing
