// Coefficient blocks from a smoothing weight and from a period, held to prepareHPFDLL's bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "quillane.h"
#include "quillane_toolkit.h"
#include "support/exact.h"

namespace {

using quillane::testing::GuardedArray;

constexpr int reservedSlot = 3;

GuardedArray preparedBlock(std::int32_t period) {
  GuardedArray block(QUILLANE_HP_BLOCK_SIZE);
  prepareHPFDLL(period, block.data());
  return block;
}

void expectSameBlock(const GuardedArray& actual, const GuardedArray& expected) {
  for (int slot = 0; slot < QUILLANE_HP_BLOCK_SIZE; ++slot) {
    EXPECT_SAME_BITS(actual[slot], expected[slot]) << "slot " << slot;
  }
  EXPECT_TRUE(actual.guardsIntact());
}

class PeriodBlock : public ::testing::TestWithParam<std::int32_t> {};

// prepareHPFDLL's own lambda gives back its block, and so does the period itself; slot 3 keeps
// the sentinel both ways.
TEST_P(PeriodBlock, FromItsLambdaAndFromThePeriodIsPrepareHPFDLLsBlock) {
  const std::int32_t period = GetParam();
  const GuardedArray expected = preparedBlock(period);

  GuardedArray fromLambda(QUILLANE_HP_BLOCK_SIZE);
  ASSERT_EQ(quillane_hp_block_from_lambda(expected[0], fromLambda.data()), QUILLANE_OK);
  expectSameBlock(fromLambda, expected);

  GuardedArray fromPeriod(QUILLANE_HP_BLOCK_SIZE);
  ASSERT_EQ(quillane_hp_block_from_period(period, fromPeriod.data()), QUILLANE_OK);
  expectSameBlock(fromPeriod, expected);
  EXPECT_SAME_BITS(fromPeriod[reservedSlot], GuardedArray::sentinel());
}

INSTANTIATE_TEST_SUITE_P(Periods, PeriodBlock,
                         ::testing::Values(1, 2, 3, 4, 6, -6, 7, 10, 12, 24, 40, 100, 1000, 65536,
                                           std::numeric_limits<std::int32_t>::max(),
                                           std::numeric_limits<std::int32_t>::min()));

// Weights economists name, and the identity: the slots are the stated sums of lambda, rounded in
// the stated order.
TEST(LambdaBlock, SlotsAreTheStatedSumsOfLambda) {
  for (const double lambda : {0.0, -0.0, 6.25, 100.0, 1600.0, 129600.0, 1e-300, 1e300,
                              std::numeric_limits<double>::denorm_min()}) {
    GuardedArray block(QUILLANE_HP_BLOCK_SIZE);
    ASSERT_EQ(quillane_hp_block_from_lambda(lambda, block.data()), QUILLANE_OK) << lambda;
    const volatile double l = lambda;  // keeps the expected sums from being folded differently
    const double edgeCoupling = (0.0 - l) - l;
    const double nearEdge = 1.0 + (-(edgeCoupling + edgeCoupling) + l);
    EXPECT_SAME_BITS(block[0], lambda);
    EXPECT_SAME_BITS(block[1], l + 1.0);
    EXPECT_SAME_BITS(block[2], edgeCoupling);
    EXPECT_SAME_BITS(block[reservedSlot], GuardedArray::sentinel());
    EXPECT_SAME_BITS(block[4], edgeCoupling + edgeCoupling);
    EXPECT_SAME_BITS(block[5], nearEdge);
    EXPECT_SAME_BITS(block[6], l + nearEdge);
    EXPECT_TRUE(block.guardsIntact());
  }
}

// Weights without a meaning, and the period whose weight is NaN, are refused untouched.
TEST(Refusals, WriteNothing) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  for (const double lambda : {-1.0, -std::numeric_limits<double>::denorm_min(), -inf, inf,
                              std::numeric_limits<double>::quiet_NaN()}) {
    GuardedArray block(QUILLANE_HP_BLOCK_SIZE);
    const auto before = block.snapshot();
    EXPECT_EQ(quillane_hp_block_from_lambda(lambda, block.data()), QUILLANE_ERROR_ARGUMENT)
        << lambda;
    EXPECT_EQ(block.snapshot(), before);
  }
  GuardedArray block(QUILLANE_HP_BLOCK_SIZE);
  const auto before = block.snapshot();
  EXPECT_EQ(quillane_hp_block_from_period(0, block.data()), QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(block.snapshot(), before);
  EXPECT_EQ(quillane_hp_block_from_lambda(1.0, nullptr), QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(quillane_hp_block_from_period(6, nullptr), QUILLANE_ERROR_ARGUMENT);
}

}  // namespace
