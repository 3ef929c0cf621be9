// The one-sided trend: at every index the last value of the trend of the series up to there,
// held bit for bit to the prefix solves of HPFDLLnoLambda with the same block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "perf_equivalence/random_blocks.h"
#include "quillane.h"
#include "quillane_toolkit.h"
#include "support/exact.h"

namespace quillane::testing {
namespace {

// The definition: series[0] at index 0, then the last value of each prefix's own solve.
std::vector<double> prefixSolveEnds(const std::vector<double>& block,
                                    const std::vector<double>& series) {
  const auto n = static_cast<std::int32_t>(series.size());
  std::vector<double> ends(series.size());
  std::vector<double> trend(series.size());
  ends[0] = series[0];
  for (std::int32_t m = 2; m <= n; ++m) {
    HPFDLLnoLambda(0, m, 0, block.data(), series.data(), trend.data());
    ends[static_cast<std::size_t>(m - 1)] = trend[static_cast<std::size_t>(m - 1)];
  }
  return ends;
}

void expectPrefixEnds(const std::vector<double>& block, const std::vector<double>& series) {
  const std::size_t n = series.size();
  const std::vector<double> expected = prefixSolveEnds(block, series);
  GuardedArray trend(n);
  ASSERT_EQ(quillane_hp_trend_one_sided(block.data(), static_cast<std::int32_t>(n), series.data(),
                                        trend.data()),
            QUILLANE_OK);
  ASSERT_EQ(firstDifference(trend.data(), expected.data(), n), -1) << "n = " << n;
  ASSERT_EQ(bitsOf(trend[0]), bitsOf(series[0])) << "index 0 is the value itself";
  ASSERT_TRUE(trend.guardsIntact());

  std::vector<double> inPlace(series);
  ASSERT_EQ(quillane_hp_trend_one_sided(block.data(), static_cast<std::int32_t>(n),
                                        inPlace.data(), inPlace.data()),
            QUILLANE_OK);
  ASSERT_EQ(firstDifference(inPlace.data(), expected.data(), n), -1) << "in place, n = " << n;
}

// Lengths 2, 3 and 4 are where the edge rows of the solve overlap; every length up to 70 with
// every form of block, NaN, infinities and subnormals among the values of some.
TEST(OneSidedTrend, EveryShortLengthEveryBlockForm) {
  RandomInputs random(0x05e1d01);
  const std::int32_t periods[] = {2, 3, 6, 10, 40, 1000, 100000, 1, 0, -6};
  for (std::int32_t period : periods) {
    SCOPED_TRACE("period " + std::to_string(period));
    const std::vector<double> block = preparedBlock(period);
    for (std::int32_t n = 1; n <= 70; ++n) {
      expectPrefixEnds(block, random.series(n, n % 5 == 0 ? 0.05 : 0.0));
    }
  }
  for (int round = 0; round < 40; ++round) {
    const std::vector<double> block = handFilledBlock(random);
    for (std::int32_t n = 1; n <= 12; ++n) expectPrefixEnds(block, random.series(n, 0.02));
  }
}

TEST(OneSidedTrend, RandomLengthsToThousands) {
  RandomInputs random(0x05e1d02);
  for (int round = 0; round < 24; ++round) {
    const std::int32_t n = random.integer(2, round < 4 ? 4000 : 600);
    const std::vector<double> block =
        random.chance(0.7) ? preparedBlock(random.integer(-500, 500)) : handFilledBlock(random);
    expectPrefixEnds(block, random.series(n, random.chance(0.3) ? 0.002 : 0.0));
  }
}

// The exact prefix trends of 1, 2, 4, 3, 5 with lambda = 1 exactly (a block filled by hand):
// the first two values themselves, then 27/7 (three values), 116/33, 19/4, each to within a few
// units in the last place of the rounded solve.
TEST(OneSidedTrend, StatedValuesWithAnExactWeight) {
  const double block[7] = {1, 2, -2, 0, -4, 6, 7};
  const double series[5] = {1, 2, 4, 3, 5};
  double trend[5];
  ASSERT_EQ(quillane_hp_trend_one_sided(block, 5, series, trend), QUILLANE_OK);
  const double exact[5] = {1.0, 2.0, 27.0 / 7, 116.0 / 33, 19.0 / 4};
  EXPECT_SAME_BITS(trend[0], 1.0);
  EXPECT_SAME_BITS(trend[1], 2.0);
  for (int i = 1; i < 5; ++i) EXPECT_NEAR(trend[i], exact[i], 8e-16 * exact[i]) << i;
}

// A value enters the trend of the prefixes that hold it and of no earlier one.
TEST(OneSidedTrend, AValueNeverReachesEarlierIndices) {
  RandomInputs random(0x05e1d03);
  const std::vector<double> block = preparedBlock(24);
  std::vector<double> series = random.series(300, 0.0);
  std::vector<double> clean(series.size()), spoiled(series.size());
  ASSERT_EQ(quillane_hp_trend_one_sided(block.data(), 300, series.data(), clean.data()), QUILLANE_OK);
  series[150] = std::numeric_limits<double>::quiet_NaN();
  ASSERT_EQ(quillane_hp_trend_one_sided(block.data(), 300, series.data(), spoiled.data()),
            QUILLANE_OK);
  EXPECT_EQ(firstDifference(spoiled.data(), clean.data(), 150), -1);
  for (std::size_t i = 150; i < series.size(); ++i) EXPECT_TRUE(std::isnan(spoiled[i])) << i;
}

}  // namespace
}  // namespace quillane::testing
