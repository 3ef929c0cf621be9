// solveGauss: pivot choice (exchange, ties), singular columns (zero, NaN), the untested last
// pivot, one equation, and orders the storage cannot hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

#include "regression/solve_gauss.h"
#include "support/exact.h"
#include "vectors/regression_vectors.h"

namespace quillane::vectors {
inline void PrintTo(const GaussCase& c, std::ostream* out) { *out << c.name; }
}  // namespace quillane::vectors

namespace quillane::testing {
namespace {

using vectors::GaussCase;

// A system in the regression's storage: ten guarded rows of ten doubles behind a row table,
// and guarded vectors of ten, indexed from 1. Every unused entry keeps the sentinel.
struct GaussStorage {
  GaussStorage() : rows(gaussCapacity, GuardedArray(gaussCapacity)) {
    for (std::int32_t r = 0; r < gaussCapacity; ++r) table[r] = rows[r].data();
  }
  explicit GaussStorage(const GaussCase& c) : GaussStorage() {
    for (std::int32_t r = 1; r <= c.order; ++r) {
      for (std::int32_t col = 1; col <= c.order; ++col) rows[r][col] = c.matrix[r - 1][col - 1];
      rightHandSide[r] = c.rightHandSide[r - 1];
    }
  }
  bool solve(std::int32_t order) {
    return solveGauss(table, rightHandSide.data(), solution.data(), order);
  }

  std::vector<GuardedArray> rows;
  double* table[gaussCapacity];
  GuardedArray rightHandSide = GuardedArray(gaussCapacity);
  GuardedArray solution = GuardedArray(gaussCapacity);
};

// Exact bits, or any NaN where the table says anyNaN.
void expectValue(double actual, double expected) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << describe(actual);
  } else {
    EXPECT_SAME_BITS(actual, expected);
  }
}

class WorkedGauss : public ::testing::TestWithParam<GaussCase> {};

TEST_P(WorkedGauss, SolvesOrReportsSingular) {
  const GaussCase& c = GetParam();
  const std::int32_t n = c.order;
  GaussStorage system(c);
  const auto solutionBefore = system.solution.snapshot();

  ASSERT_EQ(system.solve(n), c.solved);

  if (!c.solved) {
    EXPECT_EQ(system.solution.snapshot(), solutionBefore) << "solution written when singular";
    return;
  }
  for (std::int32_t i = 1; i <= n; ++i) {
    SCOPED_TRACE(::testing::Message() << "solution[" << i << "]");
    expectValue(system.solution[i], c.solution[i - 1]);
  }
  // Entries 0 and past the order are never written.
  EXPECT_SAME_BITS(system.solution[0], GuardedArray::sentinel());
  for (std::int32_t i = n + 1; i < gaussCapacity; ++i) {
    EXPECT_SAME_BITS(system.solution[i], GuardedArray::sentinel()) << i;
  }
  // The factor is upper triangular with exact zeros below the diagonal; row 0, column 0 and
  // everything past the order are never touched.
  for (std::int32_t r = 0; r < gaussCapacity; ++r) {
    EXPECT_TRUE(system.rows[r].guardsIntact()) << "row " << r;
    for (std::int32_t col = 0; col < gaussCapacity; ++col) {
      const bool used = r >= 1 && r <= n && col >= 1 && col <= n;
      if (!used) {
        EXPECT_SAME_BITS(system.rows[r][col], GuardedArray::sentinel()) << r << ", " << col;
      } else if (col < r) {
        EXPECT_SAME_BITS(system.rows[r][col], 0.0) << r << ", " << col;
      } else if (c.eliminationGiven) {
        EXPECT_SAME_BITS(system.rows[r][col], c.eliminated[r - 1][col - 1]) << r << ", " << col;
      }
    }
    if (c.eliminationGiven && r >= 1 && r <= n) {
      EXPECT_SAME_BITS(system.rightHandSide[r], c.transformedRightHandSide[r - 1]) << r;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Gauss, WorkedGauss, ::testing::ValuesIn(vectors::gaussCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An order the ten-entry storage cannot hold (or no equation at all) is refused before any
// entry is read: false, and the solution keeps its contents.
TEST(SolveGauss, RefusesOrdersOutsideOneToNine) {
  for (std::int32_t order : {0, -1, gaussCapacity, 100, std::numeric_limits<std::int32_t>::min(),
                             std::numeric_limits<std::int32_t>::max()}) {
    SCOPED_TRACE(order);
    GaussStorage system;
    const auto before = system.solution.snapshot();
    EXPECT_FALSE(system.solve(order));
    EXPECT_EQ(system.solution.snapshot(), before);
  }
}

// The eliminated entry is set to exactly 0, not computed: here 3 - (3 * (1/5)) * 5 would be
// -4.4e-16. Back substitution never reads it, so only the factor shows it.
TEST(SolveGauss, EliminatedEntryIsExactZero) {
  GaussStorage system;
  system.rows[1][1] = 5;
  system.rows[1][2] = 1;
  system.rows[2][1] = 3;
  system.rows[2][2] = 2;
  system.rightHandSide[1] = 6;
  system.rightHandSide[2] = 5;
  ASSERT_TRUE(system.solve(2));
  EXPECT_SAME_BITS(system.rows[2][1], 0.0);
}

// The largest order: a diagonal system of nine equations with exact quotients, solved within
// the storage (entry 9 is the last one used).
TEST(SolveGauss, LargestOrderStaysWithinStorage) {
  GaussStorage system;
  for (std::int32_t r = 1; r <= maxGaussOrder; ++r) {
    for (std::int32_t col = 1; col <= maxGaussOrder; ++col) system.rows[r][col] = 0.0;
    system.rows[r][r] = static_cast<double>(1 << r);  // 2, 4, ..., 512
    system.rightHandSide[r] = 3.0;
  }
  ASSERT_TRUE(system.solve(maxGaussOrder));
  for (std::int32_t r = 1; r <= maxGaussOrder; ++r) {
    EXPECT_SAME_BITS(system.solution[r], 3.0 / static_cast<double>(1 << r)) << r;
    EXPECT_TRUE(system.rows[r].guardsIntact());
  }
  EXPECT_TRUE(system.solution.guardsIntact());
  EXPECT_TRUE(system.rightHandSide.guardsIntact());
}

}  // namespace
}  // namespace quillane::testing
