// The lambda conventions the hosts share: the relation between lambda and a cut-off period in
// both directions, bit for bit the library's at integer periods, and the Ravn-Uhlig rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "contract/smoothing_conventions.h"
#include "quillane.h"

namespace quillane::contract {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(LambdaOfPeriod, IntegerPeriodsGiveTheLibrarysBits) {
  for (std::int32_t period : {2, 3, 6, 40, 41, 1000, 100000}) {
    double block[7] = {};
    prepareHPFDLL(period, block);
    const double lambda = lambdaOfPeriod(period);
    EXPECT_EQ(std::memcmp(&lambda, &block[0], sizeof lambda), 0) << period;
  }
}

TEST(LambdaOfPeriod, RealPeriodsFollowTheRelationAndRefuseBelowTwo) {
  // Between the integer neighbours, and the closed form to rounding (a few operations, each
  // rounded once: 1e-14 relative is far above their error and far below the gap to 39 or 40).
  const double lambda = lambdaOfPeriod(39.7);
  EXPECT_GT(lambda, lambdaOfPeriod(39));
  EXPECT_LT(lambda, lambdaOfPeriod(40));
  EXPECT_NEAR(lambda, 1.0 / (16.0 * std::pow(std::sin(3.141592653589793 / 39.7), 4)), 1e-14 * lambda);
  for (double period : {1.999, 0.0, -40.0, nan, inf}) {
    EXPECT_TRUE(std::isnan(lambdaOfPeriod(period))) << period;
  }
}

TEST(PeriodOfLambda, InvertsTheRelation) {
  // The inverse of a rounded relation: back to lambda within a few units in the last place
  // amplified by the fourth root and arcsine (1e-13 relative).
  for (double lambda : {0.0625, 1.0, 100.0, 1600.0, 129600.0, 45697600.0}) {
    const std::optional<double> period = periodOfLambda(lambda);
    ASSERT_TRUE(period) << lambda;
    EXPECT_NEAR(lambdaOfPeriod(*period), lambda, 1e-13 * lambda);
  }
  EXPECT_DOUBLE_EQ(*periodOfLambda(0.0625), 2.0);
  for (double lambda : {0.06, 0.0, -1.0, nan, inf}) EXPECT_FALSE(periodOfLambda(lambda));
}

TEST(RavnUhlig, CustomaryWeightsExactly) {
  EXPECT_EQ(ravnUhligLambda(4), 1600.0);
  EXPECT_EQ(ravnUhligLambda(1), 6.25);
  EXPECT_EQ(ravnUhligLambda(12), 129600.0);
  EXPECT_EQ(ravnUhligLambda(52), 45697600.0);
  EXPECT_EQ(ravnUhligLambda(1, 2), 100.0);
  EXPECT_TRUE(std::isnan(ravnUhligLambda(0)));
  EXPECT_TRUE(refusalOfPerYear(-4, 4));
  EXPECT_TRUE(refusalOfPerYear(4, nan));
}

TEST(PerYearOfStepDays, RoundedObservationsAYear) {
  EXPECT_EQ(perYearOfStepDays(7), 52.0);
  EXPECT_EQ(perYearOfStepDays(91), 4.0);
  EXPECT_EQ(perYearOfStepDays(92), 4.0);
  EXPECT_EQ(perYearOfStepDays(30), 12.0);
  EXPECT_EQ(perYearOfStepDays(31), 12.0);
  EXPECT_EQ(perYearOfStepDays(365), 1.0);
  EXPECT_EQ(perYearOfStepDays(1), 365.0);
  EXPECT_FALSE(perYearOfStepDays(0));
  EXPECT_FALSE(perYearOfStepDays(401));
}

}  // namespace
}  // namespace quillane::contract
