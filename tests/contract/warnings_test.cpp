// The warnings at the measured limits: where they start, what they quote, and the lookup by
// smoothing weight agreeing with the lookup by period where the two meet.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "contract/harmonic_contract.h"
#include "contract/measured_digits.h"
#include "contract/regression_contract.h"
#include "contract/trend_contract.h"
#include "quillane.h"

namespace quillane::contract {
namespace {

// The one warning's text, or "" for none.
std::string onlyText(const Warnings& warnings) {
  EXPECT_LE(warnings.size(), 1u);
  return warnings.empty() ? std::string() : warnings.front().text;
}

std::string trendWarning(std::int64_t period) {
  const Warnings warnings = warningsOf(TrendRequest{300, period, std::nullopt});
  for (const Warning& warning : warnings) {
    EXPECT_EQ(warning.argument, Argument::period);
    EXPECT_EQ(warning.kind, WarningKind::conditioning);
  }
  return onlyText(warnings);
}

// The trend keeps 8 digits up to period 476 and fewer from 477 on (interpolated between the
// measurements at 400 and 1000); past 20000 nothing is quoted, and from period 61211 on lambda
// reaches 2^53.
TEST(TrendWarnings, FollowTheMeasuredDigits) {
  EXPECT_EQ(trendWarning(400), "");
  EXPECT_EQ(trendWarning(476), "");
  EXPECT_NE(trendWarning(477).find("only about 8.0 significant digits (interpolated between the "
                                   "measurements at periods 400 and 1000"),
            std::string::npos);
  EXPECT_NE(trendWarning(500).find("only about 7.9 significant digits"), std::string::npos);
  EXPECT_NE(trendWarning(20000).find("only about 2.2 significant digits (measured at period 20000"),
            std::string::npos);
  EXPECT_NE(trendWarning(20001).find("past the longest measured period (20000)"), std::string::npos);
  EXPECT_NE(trendWarning(61210).find("past the longest measured period"), std::string::npos);
  EXPECT_NE(trendWarning(61211).find("is 2^53 or more, so 1 + lambda rounds to lambda"),
            std::string::npos);
}

TEST(TrendWarnings, LookupByWeightMeetsLookupByPeriodAtTheMeasurements) {
  for (std::int64_t period : {4, 40, 400, 1000, 20000}) {
    double block[7] = {};
    prepareHPFDLL(static_cast<std::int32_t>(period), block);
    EXPECT_EQ(trendDigitsAtWeight(block[0]), trendDigitsAtPeriod(period)) << period;
  }
  EXPECT_EQ(trendDigitsAtWeight(0.0), trendDigitsAtPeriod(2));
  EXPECT_EQ(trendDigitsAtWeight(1e300), trendDigitsAtPeriod(longestMeasuredPeriod()));
}

// Degree 8 keeps 10.1 digits on a segment ending at index 99 and fewer further out; degree 0 is
// exact everywhere. The warning is about the degree, up to the segment's last index.
TEST(RegressionWarnings, FollowTheMeasuredDigits) {
  EXPECT_EQ(onlyText(warningsOf(RegressionRequest{100, 8, 0, std::nullopt})), "");
  EXPECT_EQ(onlyText(warningsOf(RegressionRequest{200000, 0, 100000, std::nullopt})), "");
  const Warnings far = warningsOf(RegressionRequest{300, 8, 0, std::nullopt});
  ASSERT_EQ(far.size(), 1u);
  EXPECT_EQ(far[0].argument, Argument::degree);
  EXPECT_EQ(far[0].context, "up to index 299");
  EXPECT_EQ(far[0].text.rfind("the fit keeps only about ", 0), 0u) << far[0].text;
}

TEST(HarmonicWarnings, ToleranceOfTwoOrMoreRunsNoPass) {
  const Warnings none = warningsOf(HarmonicRequest{10, 1, 2.0});
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].kind, WarningKind::noIteration);
  EXPECT_EQ(none[0].argument, Argument::tolerance);
  EXPECT_TRUE(warningsOf(HarmonicRequest{10, 1, 1.999}).empty());
  EXPECT_TRUE(warningsOf(HarmonicRequest{10, 0, 3.0}).empty());  // no harmonic, nothing to run
}

}  // namespace
}  // namespace quillane::contract
