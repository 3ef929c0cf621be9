// The trend solve against an independent dense solve of the same system.
//
// The reference builds I + lambda K'K in full from the second-difference matrix K and solves it by Gaussian elimination with partial pivoting in long double. The banded solve is
// backward stable without pivoting on this symmetric positive definite matrix, so its error
// relative to the reference is bounded by a small multiple of n eps cond(A). The eigenvalues of
// lambda K'K lie in [0, 16 lambda], so cond(A) <= 1 + 16 lambda.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "quillane.h"
#include "support/exact.h"
#include "trend/dense_reference.h"
#include "vectors/trend_vectors.h"

namespace {

using quillane::testing::Matrix;
using quillane::testing::solveDense;
using quillane::testing::trendMatrix;

// A fixed, irregular series: a slow line plus values from a small linear congruential
// generator, so that every case is the same on every run.
std::vector<double> irregularSeries(int n, std::uint32_t seed) {
  std::vector<double> series(n);
  for (int i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    series[i] = 0.5 * i + static_cast<double>(seed >> 8) / double(1u << 24) * 10.0 - 5.0;
  }
  return series;
}

class DenseReference : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(DenseReference, AgreesWithinConditionTimesRoundingForEverySmallSize) {
  const std::int32_t period = GetParam();
  double block[quillane::vectors::coefficientSlots];
  prepareHPFDLL(period, block);
  const long double lambda = block[0];
  double worstRatio = 0;
  for (int n = 2; n <= 30; ++n) {
    SCOPED_TRACE("n = " + std::to_string(n));
    const auto seed = static_cast<std::uint32_t>(period * 100 + n);
    const std::vector<double> series = irregularSeries(n, seed);
    std::vector<double> trend(n);
    HPFDLL(period, n, series.data(), trend.data());
    const std::vector<long double> reference = solveDense(
        trendMatrix(std::vector<long double>(n, 1.0L), lambda), std::vector<long double>(series.begin(), series.end()));

    long double largestError = 0, largestValue = 0;
    for (int i = 0; i < n; ++i) {
      largestError = std::max(largestError, std::fabs(trend[i] - reference[i]));
      largestValue = std::max(largestValue, std::fabs(reference[i]));
    }
    // The errors seen stay below a ninth of this bound.
    const long double bound = n * DBL_EPSILON * (1 + 16 * lambda) * largestValue;
    EXPECT_LE(largestError, bound) << "lambda " << static_cast<double>(lambda);
    worstRatio = std::max(worstRatio, static_cast<double>(largestError / bound));
  }
  RecordProperty("worstErrorOverBound", std::to_string(worstRatio));
}

INSTANTIATE_TEST_SUITE_P(Periods, DenseReference,
                         ::testing::Values(2, 3, 6, 10, 24, 40, 100, 1000),
                         ::testing::PrintToStringParamName());

// With lambda = 0 the system is the identity and every step of the solve is exact: each pivot
// is 1 and every coupling is a signed zero, so the series comes back bit for bit.
TEST(ZeroWeight, ReturnsTheSeriesBitForBit) {
  const double block[quillane::vectors::coefficientSlots] = {0.0, 1.0, -0.0, 0.0, -0.0, 1.0, 1.0};
  for (int n = 2; n <= 30; ++n) {
    const std::vector<double> series = irregularSeries(n, static_cast<std::uint32_t>(n));
    std::vector<double> trend(n);
    HPFDLLnoLambda(0, n, 0, block, series.data(), trend.data());
    for (int i = 0; i < n; ++i) EXPECT_SAME_BITS(trend[i], series[i]) << "n " << n << " i " << i;
  }
}

}  // namespace
