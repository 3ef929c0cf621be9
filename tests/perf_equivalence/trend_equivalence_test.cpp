// The trend solve takes its matrix entries straight from the coefficient block inside the
// forward sweep; the transcription assembles the bands first. Both must give the same bits for
// every size (up to three values in closed form, four with the edge rows meeting), every block,
// and every series.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "perf_equivalence/random_blocks.h"
#include "quillane.h"
#include "reference/reference_routines.h"

namespace quillane::testing {
namespace {

void expectSameTrend(const std::vector<double>& block, const std::vector<double>& series,
                     std::int32_t firstIndex, std::int32_t n) {
  std::vector<double> expected(static_cast<std::size_t>(n));
  reference::solveHPF(block.data(), n, series.data() + firstIndex, expected.data());

  GuardedArray trend(static_cast<std::size_t>(n));
  HPFDLLnoLambda(0, n, firstIndex, block.data(), series.data(), trend.data());
  ASSERT_EQ(firstDifference(trend.data(), expected.data(), expected.size()), -1)
      << "n = " << n << ", first index " << firstIndex;
  ASSERT_TRUE(trend.guardsIntact());

  std::vector<double> inPlace(series);
  HPFDLLnoLambda(0, n, firstIndex, block.data(), inPlace.data(), inPlace.data());
  ASSERT_EQ(firstDifference(inPlace.data(), expected.data(), expected.size()), -1)
      << "in place, n = " << n;
}

TEST(TrendEquivalence, EverySmallSizeWithPreparedBlocks) {
  RandomInputs random(0x7e3d01);
  const std::int32_t periods[] = {2, 3, 6, 10, 40, 100, 1000, 100000, 1, 0, -6};
  for (std::int32_t period : periods) {
    const std::vector<double> block = preparedBlock(period);
    for (std::int32_t n = 2; n <= 70; ++n) {
      const std::vector<double> series = random.series(n + 3, n % 5 == 0 ? 0.05 : 0.0);
      expectSameTrend(block, series, n % 4, n);
    }
  }
}

TEST(TrendEquivalence, RandomSizesBlocksAndSeries) {
  RandomInputs random(0x7e3d02);
  for (int round = 0; round < 300; ++round) {
    const std::int32_t n = random.chance(0.5) ? random.integer(2, 12) : random.integer(2, 5000);
    const std::vector<double> block =
        random.chance(0.5) ? preparedBlock(random.integer(-500, 500)) : handFilledBlock(random);
    const std::vector<double> series = random.series(n, random.chance(0.3) ? 0.002 : 0.0);
    expectSameTrend(block, series, 0, n);
  }
}

TEST(TrendEquivalence, LongSeriesAndHPFDLL) {
  RandomInputs random(0x7e3d03);
  const std::int32_t n = 200000;
  const std::vector<double> series = random.series(n, 0.0);
  for (std::int32_t period : {7, 400}) {
    std::vector<double> expected(static_cast<std::size_t>(n));
    reference::solveHPF(preparedBlock(period).data(), n, series.data(), expected.data());
    std::vector<double> trend(static_cast<std::size_t>(n));
    HPFDLL(period, n, series.data(), trend.data());
    EXPECT_EQ(firstDifference(trend.data(), expected.data(), expected.size()), -1);
  }
}

}  // namespace
}  // namespace quillane::testing
