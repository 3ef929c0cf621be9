// HPFDLLnoLambda: the trend of a window of a series with a block the host prepared or filled.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "quillane.h"
#include "support/exact.h"
#include "trend/trend_checks.h"
#include "vectors/trend_vectors.h"

namespace {

using quillane::testing::bitsOf;
using quillane::testing::fromBits;
using quillane::testing::GuardedArray;
using quillane::testing::guardedCopy;
using quillane::testing::preparedBlock;
using quillane::testing::ulpDistance;
using quillane::vectors::coefficientSlots;
using quillane::vectors::reservedSlot;
using quillane::vectors::WindowCase;

void expectWindowTrend(const WindowCase& c, const double* trend) {
  const auto& expected = quillane::vectors::trendCases[c.sameAs];
  for (std::int32_t i = 0; i < c.valueCount; ++i) {
    EXPECT_SAME_BITS(trend[i], fromBits(expected.bits[i])) << "trend[" << i << "]";
  }
}

class Window : public ::testing::TestWithParam<WindowCase> {};

TEST_P(Window, TrendFromIndexZeroAndNothingElseWritten) {
  const WindowCase& c = GetParam();
  const GuardedArray block = preparedBlock(c.period);
  const GuardedArray series = guardedCopy(c.series, c.seriesLength);
  const auto blockBefore = block.snapshot();
  const auto seriesBefore = series.snapshot();
  GuardedArray trend(static_cast<std::size_t>(c.seriesLength));

  HPFDLLnoLambda(0, c.valueCount, c.firstIndex, block.data(), series.data(), trend.data());

  expectWindowTrend(c, trend.data());
  for (std::int32_t i = c.valueCount; i < c.seriesLength; ++i) {
    EXPECT_SAME_BITS(trend[i], GuardedArray::sentinel()) << "trend[" << i << "]";
  }
  EXPECT_TRUE(trend.guardsIntact());
  EXPECT_EQ(block.snapshot(), blockBefore);
  EXPECT_EQ(series.snapshot(), seriesBefore);
}

// The whole window is read before the first trend value is written, so the output may be the
// array that holds the window, wherever the window starts.
TEST_P(Window, InPlaceGivesTheSameBitsAndLeavesTheRestOfTheSeries) {
  const WindowCase& c = GetParam();
  const GuardedArray block = preparedBlock(c.period);
  GuardedArray data = guardedCopy(c.series, c.seriesLength);
  HPFDLLnoLambda(0, c.valueCount, c.firstIndex, block.data(), data.data(), data.data());
  expectWindowTrend(c, data.data());
  for (std::int32_t i = c.valueCount; i < c.seriesLength; ++i) {
    EXPECT_SAME_BITS(data[i], c.series[i]) << "series[" << i << "]";
  }
  EXPECT_TRUE(data.guardsIntact());
}

TEST_P(Window, FirstArgumentIsNeverRead) {
  const WindowCase& c = GetParam();
  const GuardedArray block = preparedBlock(c.period);
  const GuardedArray series = guardedCopy(c.series, c.seriesLength);
  for (std::int32_t ignored : {c.period, -1, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()}) {
    std::vector<double> trend(static_cast<std::size_t>(c.valueCount));
    HPFDLLnoLambda(ignored, c.valueCount, c.firstIndex, block.data(), series.data(),
                   trend.data());
    expectWindowTrend(c, trend.data());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Window, ::testing::ValuesIn(quillane::vectors::windowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A block filled by hand is used as it stands: lambda = 1 exactly gives the exact fractions
// within the solve's own rounding, whatever slot 3 holds.
TEST(HandFilledBlock, GivesTheSystemOfItsValues) {
  const auto& c = quillane::vectors::handBlockCase;
  for (double reserved : {0.0, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()}) {
    double block[coefficientSlots];
    for (int slot = 0; slot < coefficientSlots; ++slot) block[slot] = c.block[slot];
    block[reservedSlot] = reserved;
    double trend[5];
    HPFDLLnoLambda(0, c.valueCount, 0, block, c.series, trend);
    for (int i = 0; i < c.valueCount; ++i) {
      EXPECT_SAME_BITS(trend[i], fromBits(c.bits[i])) << "trend[" << i << "]";
      EXPECT_LE(ulpDistance(trend[i], c.exact[i]),
                std::uint64_t{quillane::vectors::handBlockUlps})
          << "trend[" << i << "]";
    }
  }
}

// With a block from prepareHPFDLL(p) the window's trend is, bit for bit, HPFDLL's trend of the
// window for period p: the same solve on the same block values.
class SameAsWholeSeriesFilter
    : public ::testing::TestWithParam<std::tuple<std::int32_t, std::int32_t, std::int32_t>> {};

TEST_P(SameAsWholeSeriesFilter, BitForBit) {
  const auto [period, valueCount, firstIndex] = GetParam();
  std::vector<double> series(static_cast<std::size_t>(firstIndex + valueCount));
  for (std::size_t i = 0; i < series.size(); ++i) {
    series[i] = std::sin(0.37 * double(i)) * 10.0 + 0.25 * double(i);
  }
  const GuardedArray block = preparedBlock(period);
  std::vector<double> windowTrend(static_cast<std::size_t>(valueCount));
  std::vector<double> wholeTrend(windowTrend.size());
  HPFDLLnoLambda(0, valueCount, firstIndex, block.data(), series.data(), windowTrend.data());
  HPFDLL(period, valueCount, series.data() + firstIndex, wholeTrend.data());
  for (std::size_t i = 0; i < windowTrend.size(); ++i) {
    EXPECT_EQ(bitsOf(windowTrend[i]), bitsOf(wholeTrend[i])) << "trend[" << i << "]";
  }
}

INSTANTIATE_TEST_SUITE_P(Grid, SameAsWholeSeriesFilter,
                         ::testing::Combine(::testing::Values(-6, 1, 2, 3, 6, 10, 40, 365),
                                            ::testing::Values(2, 3, 4, 5, 17, 250),
                                            ::testing::Values(0, 3)));

// firstIndex is applied unchecked, a negative one included: the window may start before the
// address the host passes.
TEST(WindowIndex, NegativeFirstIndexReadsBeforeTheGivenAddress) {
  const double series[] = {1, 2, 4, 3, 5};
  const GuardedArray block = preparedBlock(6);
  double viaNegativeIndex[5], whole[5];
  HPFDLLnoLambda(0, 5, -2, block.data(), series + 2, viaNegativeIndex);
  HPFDLL(6, 5, series, whole);
  for (int i = 0; i < 5; ++i) EXPECT_SAME_BITS(viaNegativeIndex[i], whole[i]);
}

}  // namespace
