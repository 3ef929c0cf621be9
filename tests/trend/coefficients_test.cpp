// prepareHPFDLL: the coefficient block from a cut-off period.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "quillane.h"
#include "support/exact.h"
#include "trend/trend_checks.h"
#include "vectors/trend_vectors.h"

namespace {

using quillane::testing::GuardedArray;
using quillane::testing::preparedBlock;
using quillane::vectors::CoefficientBlockCase;
using quillane::vectors::LambdaCase;
using quillane::vectors::coefficientSlots;
using quillane::vectors::reservedSlot;


// Each test takes one row of coefficientBlockCases, a period with the slot values expected for it.
class CoefficientBlock : public ::testing::TestWithParam<CoefficientBlockCase> {};

// preparedBlock fills the block and its guards with a sentinel NaN before the call, so finding
// that sentinel in the reserved slot afterwards shows that prepareHPFDLL left it alone. The
// comparison has to be on bits, because a NaN is unequal to itself under ==.
TEST_P(CoefficientBlock, SlotsToTheLastBitWithSlot3AndGuardsKept) {
  const CoefficientBlockCase& c = GetParam();
  const GuardedArray block = preparedBlock(c.period);
  for (int slot = 0; slot < coefficientSlots; ++slot) {
    if (slot == reservedSlot) continue;
    EXPECT_SAME_BITS(block[slot], c.slots[slot]) << "slot " << slot;
  }
  EXPECT_SAME_BITS(block[reservedSlot], GuardedArray::sentinel());
  EXPECT_TRUE(block.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(WorkedPeriods, CoefficientBlock,
                         ::testing::ValuesIn(quillane::vectors::coefficientBlockCases),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in a parameter
                           // name, so the sign becomes a word: 6 gives Period6 and -6 gives
                           // Minus6.
                           const std::int32_t p = info.param.period;
                           return (p < 0 ? "Minus" : "Period") + std::to_string(p < 0 ? -p : p);
                         });

class SmoothingWeight : public ::testing::TestWithParam<LambdaCase> {};

TEST_P(SmoothingWeight, MatchesTheTableToItsDigits) {
  const LambdaCase& c = GetParam();
  const GuardedArray block = preparedBlock(c.period);
  // A tolerance of exactly 0.0 marks a row whose lambda must match to the last bit; other rows
  // allow for the rounding of the tabulated value.
  if (c.tolerance == 0.0) {
    EXPECT_SAME_BITS(block[0], c.lambda);
  } else {
    EXPECT_NEAR(block[0], c.lambda, c.tolerance);
  }
}

// -2 lambda and -4 lambda are formed by exact negation and doubling, whatever lambda is.
TEST_P(SmoothingWeight, CouplingSlotsAreExactMultiplesOfLambda) {
  const GuardedArray block = preparedBlock(GetParam().period);
  // Scaling by a power of two changes only the exponent, so short of overflow the expected values
  // add no rounding of their own.
  EXPECT_SAME_BITS(block[2], -2.0 * block[0]);
  EXPECT_SAME_BITS(block[4], -4.0 * block[0]);
}

// The sign of the period cancels in the fourth power of the sine.
TEST_P(SmoothingWeight, NegativePeriodGivesTheBlockOfItsMagnitude) {
  const std::int32_t period = GetParam().period;
  // The snapshots hold bit patterns, so the untouched sentinel NaNs compare equal too.
  EXPECT_EQ(preparedBlock(-period).snapshot(), preparedBlock(period).snapshot());
}

INSTANTIATE_TEST_SUITE_P(Periods, SmoothingWeight,
                         ::testing::ValuesIn(quillane::vectors::lambdaCases),
                         [](const auto& info) {
                           return "Period" + std::to_string(info.param.period);
                         });

TEST(CoefficientBlockOutOfRange, PeriodZeroGivesNaNInEveryWrittenSlot) {
  const GuardedArray block = preparedBlock(0);
  for (int slot = 0; slot < coefficientSlots; ++slot) {
    if (slot == reservedSlot) continue;
    // Any NaN passes here, since its sign and payload are not fixed.
    EXPECT_TRUE(std::isnan(block[slot])) << "slot " << slot;
  }
  EXPECT_SAME_BITS(block[reservedSlot], GuardedArray::sentinel());
}

TEST(CoefficientBlockOutOfRange, PeriodOneGivesAHugeFiniteWeightThatSwallowsTheOne) {
  const GuardedArray block = preparedBlock(quillane::vectors::hugeLambdaPeriod);
  EXPECT_NEAR(block[0], quillane::vectors::hugeLambda, quillane::vectors::hugeLambdaTolerance);
  // Slot 1 is lambda plus 1, and doubles near so large a lambda are spaced too widely for the
  // added 1 to register.
  EXPECT_SAME_BITS(block[1], block[0]);
  EXPECT_SAME_BITS(block[reservedSlot], GuardedArray::sentinel());
}

}  // namespace
