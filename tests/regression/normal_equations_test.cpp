// The regression's normal equations: power sums, right-hand side and matrix of the worked
// quadratic, exact power sums while they are representable, and the square-and-multiply
// powers that fix the bits beyond 2^53.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "regression/integer_power.h"
#include "regression/normal_equations.h"
#include "regression/solve_gauss.h"
#include "support/exact.h"
#include "vectors/regression_vectors.h"

namespace quillane::testing {
namespace {

const vectors::QuadraticCase& quadratic = vectors::quadraticCase;

std::vector<double> quadraticSeries() {
  std::vector<double> y(static_cast<std::size_t>(quadratic.length));
  for (std::size_t j = 0; j < y.size(); ++j) {
    const double x = static_cast<double>(j);
    y[j] = quadratic.constant + quadratic.linear * x + quadratic.square * x * x;  // exact
  }
  return y;
}

TEST(NormalEquations, QuadraticExample) {
  const std::vector<double> y = quadraticSeries();
  const std::int32_t m = quadratic.degree;

  GuardedArray powerSums(2 * gaussCapacity), rightHandSide(gaussCapacity);
  sumIndexPowers(quadratic.span, quadratic.firstIndex, m, powerSums.data());
  sumWeightedSeries(quadratic.span, quadratic.firstIndex, m, y.data(), rightHandSide.data());
  for (std::int32_t k = 1; k <= 2 * m + 1; ++k) {
    EXPECT_SAME_BITS(powerSums[k], quadratic.powerSums[k - 1]) << "powerSums[" << k << "]";
  }
  for (std::int32_t r = 1; r <= m + 1; ++r) {
    EXPECT_SAME_BITS(rightHandSide[r], quadratic.rightHandSide[r - 1]) << "rhs[" << r << "]";
  }
  // Nothing outside the used entries.
  EXPECT_SAME_BITS(powerSums[0], GuardedArray::sentinel());
  EXPECT_SAME_BITS(powerSums[2 * m + 2], GuardedArray::sentinel());
  EXPECT_SAME_BITS(rightHandSide[0], GuardedArray::sentinel());
  EXPECT_SAME_BITS(rightHandSide[m + 2], GuardedArray::sentinel());

  // The matrix is constant along anti-diagonals, both triangles written.
  std::vector<GuardedArray> rows(gaussCapacity, GuardedArray(gaussCapacity));
  double* matrix[gaussCapacity];
  for (std::int32_t r = 0; r < gaussCapacity; ++r) matrix[r] = rows[r].data();
  fillNormalMatrix(m, powerSums.data(), matrix);
  for (std::int32_t r = 0; r < gaussCapacity; ++r) {
    for (std::int32_t c = 0; c < gaussCapacity; ++c) {
      const bool used = r >= 1 && r <= m + 1 && c >= 1 && c <= m + 1;
      EXPECT_SAME_BITS(matrix[r][c],
                       used ? quadratic.powerSums[r + c - 2] : GuardedArray::sentinel())
          << r << ", " << c;
    }
  }

  // And the solve gives the coefficients to the bit.
  GuardedArray coefficients(gaussCapacity);
  ASSERT_TRUE(solveGauss(matrix, rightHandSide.data(), coefficients.data(), m + 1));
  for (std::int32_t i = 1; i <= m + 1; ++i) {
    EXPECT_SAME_BITS(coefficients[i], quadratic.coefficients[i - 1]) << "coefficients[" << i << "]";
  }
}

// Independent check: while every power and partial sum stays below 2^53 the power sums are the
// exact integer sums, here from 64-bit integer arithmetic, at every degree up to 8 (x^16 for
// x <= 9 is below 2^51).
TEST(NormalEquations, PowerSumsExactWhileRepresentable) {
  for (std::int32_t first = 0; first <= 3; ++first) {
    for (std::int32_t span = -1; first + span <= 9; ++span) {
      SCOPED_TRACE(::testing::Message() << "first " << first << ", span " << span);
      double powerSums[2 * gaussCapacity];
      sumIndexPowers(span, first, 8, powerSums);
      EXPECT_SAME_BITS(powerSums[1], static_cast<double>(span + 1));
      for (std::int32_t k = 1; k <= 16; ++k) {
        std::uint64_t exact = 0;
        for (std::int32_t j = first; j <= first + span; ++j) {
          std::uint64_t power = 1;
          for (std::int32_t e = 0; e < k; ++e) power *= static_cast<std::uint64_t>(j);
          exact += power;
        }
        EXPECT_SAME_BITS(powerSums[k + 1], static_cast<double>(exact)) << "k = " << k;
      }
    }
  }
}

// Beyond 2^53 the square-and-multiply rule fixes the rounding. 17^16 = (((17^2)^2)^2)^2 rounds
// once and is the correctly rounded value, which 16 successive multiplications miss by one
// unit; 99^9 = 99 * (99^8 rounded) misses the correctly rounded value by one unit.
struct PowerCase {
  double x;
  std::int32_t k;
  double expected;
};
constexpr PowerCase powerCases[] = {
    {17.0, 16, 0x1.51a7a418b01fcp+65},
    {99.0, 9, 0x1.95aee3170e8f8p+59},
    {99.0, 16, 0x1.0cac360434e96p+106},
    {2.0, 1, 2.0},
    {-3.0, 3, -27.0},
};

TEST(NormalEquations, PowersBySquareAndMultiply) {
  for (const PowerCase& c : powerCases) {
    EXPECT_SAME_BITS(integerPower(c.x, c.k), c.expected) << c.x << "^" << c.k;
  }
  // The power sums use these powers: one point at x gives powerSums[k + 1] = x^k.
  double powerSums[2 * gaussCapacity];
  sumIndexPowers(0, 17, 8, powerSums);
  EXPECT_SAME_BITS(powerSums[17], 0x1.51a7a418b01fcp+65);
  sumIndexPowers(0, 99, 8, powerSums);
  EXPECT_SAME_BITS(powerSums[10], 0x1.95aee3170e8f8p+59);
}

}  // namespace
}  // namespace quillane::testing
