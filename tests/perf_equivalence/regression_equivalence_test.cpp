// The regression forms each point's squarings once and every power from a lower power times
// one squaring, and sums all power sums and right-hand-side entries in one pass; the
// transcription forms every power afresh by square-and-multiply, one pass per sum. The bits
// must agree at every degree, for small and huge indices (where the powers round and, beyond
// 2^53, where even x^1 squared is inexact), and for awkward series values.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "quillane.h"
#include "random_inputs.h"
#include "reference/reference_routines.h"
#include "regression/integer_power.h"

namespace quillane::testing {
namespace {

TEST(RegressionEquivalence, SharedSquaringsGiveTheRulesPowers) {
  RandomInputs random(0x5e9c01);
  for (int round = 0; round < 20000; ++round) {
    const double x = random.chance(0.5) ? static_cast<double>(random.integer(0, INT32_MAX))
                   : random.chance(0.5) ? random.ordinary() : random.special();
    double powers[17];
    integerPowers<16>(x, powers);
    for (std::int32_t k = 1; k <= 16; ++k) {
      ASSERT_EQ(bitsOf(powers[k]), bitsOf(integerPower(x, k))) << "x = " << x << ", k = " << k;
    }
  }
}

void expectSameFit(const std::vector<double>& series, std::int32_t span, std::int32_t firstIndex,
                   std::int32_t degree) {
  const std::size_t size = series.size();
  std::vector<double> expected(size, 7.25);
  reference::polynomialRegression(span, firstIndex, degree, series.data(), expected.data());
  GuardedArray fitted(size);
  fitted.fill(7.25);
  iRegrV1(span, firstIndex, degree, series.data(), fitted.data());
  ASSERT_EQ(firstDifference(fitted.data(), expected.data(), size), -1)
      << "span " << span << ", first index " << firstIndex << ", degree " << degree;

  std::vector<double> inPlace(series);
  reference::polynomialRegression(span, firstIndex, degree, inPlace.data(), inPlace.data());
  std::vector<double> fastInPlace(series);
  iRegrV1(span, firstIndex, degree, fastInPlace.data(), fastInPlace.data());
  ASSERT_EQ(firstDifference(fastInPlace.data(), inPlace.data(), size), -1) << "in place";
}

TEST(RegressionEquivalence, EveryDegreeOverSmallSegments) {
  RandomInputs random(0x5e9c02);
  for (std::int32_t degree = 0; degree <= 8; ++degree) {
    for (std::int32_t span = -1; span <= 30; ++span) {
      const std::int32_t firstIndex = random.integer(0, 5);
      const std::vector<double> series =
          random.series(firstIndex + span + 3, span % 6 == 5 ? 0.1 : 0.0);
      expectSameFit(series, span, firstIndex, degree);
    }
  }
}

TEST(RegressionEquivalence, LongSegmentsAndLargeIndices) {
  RandomInputs random(0x5e9c03);
  for (int round = 0; round < 80; ++round) {
    const std::int32_t degree = random.integer(0, 8);
    const std::int32_t span = random.integer(0, 20000);
    const std::int32_t firstIndex = random.chance(0.3) ? random.integer(0, 200000) : random.integer(0, 50);
    const std::vector<double> series = random.series(firstIndex + span + 1, random.chance(0.1) ? 0.001 : 0.0);
    expectSameFit(series, span, firstIndex, degree);
  }
}

}  // namespace
}  // namespace quillane::testing
