// HPFDLL: the trend of a whole series, its worked cases, aliasing, extents and the inputs and
// counts outside the contract.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "quillane.h"
#include "support/exact.h"
#include "trend/trend_checks.h"
#include "vectors/trend_vectors.h"

namespace {

using quillane::testing::fromBits;
using quillane::testing::GuardedArray;
using quillane::testing::guardedCopy;
using quillane::testing::halfUnitInLastDigit;
using quillane::testing::ulpDistance;
using quillane::vectors::TrendCase;

// Shared by the separate-output and in-place tests. The table keeps expected values as bit
// patterns, and the checks are non-fatal, so one run reports each index that differs.
void expectTrendBits(const TrendCase& c, const double* trend) {
  for (std::int32_t i = 0; i < c.valueCount; ++i) {
    EXPECT_SAME_BITS(trend[i], fromBits(c.bits[i])) << "trend[" << i << "]";
  }
}

class WorkedTrend : public ::testing::TestWithParam<TrendCase> {};

TEST_P(WorkedTrend, ToTheLastBitWritingOnlyTheTrendAndReadingOnlyTheSeries) {
  const TrendCase& c = GetParam();
  // The guards around the series hold NaN, so a read past either end that entered the solve would
  // spoil the expected bits.
  const GuardedArray series = guardedCopy(c.series, c.valueCount);
  const auto seriesBefore = series.snapshot();
  // Sized to exactly valueCount, so a write one element too far lands in a guard.
  GuardedArray trend(static_cast<std::size_t>(c.valueCount));

  HPFDLL(c.period, c.valueCount, series.data(), trend.data());

  expectTrendBits(c, trend.data());
  EXPECT_TRUE(trend.guardsIntact());
  EXPECT_EQ(series.snapshot(), seriesBefore);
}

// Checks the table against itself without calling the filter: the bit patterns the other tests
// rely on must agree with the separately stated values. A mistyped pattern shows up here rather
// than as an apparent solver error.
TEST_P(WorkedTrend, AgreesWithTheStatedValues) {
  const TrendCase& c = GetParam();
  for (std::int32_t i = 0; i < c.valueCount; ++i) {
    const double value = fromBits(c.bits[i]);
    // A positive digit count means the stated value is a rounded decimal: 2.35 to three digits
    // stands for anything within 0.005. Otherwise the stated value is compared by its distance in
    // doubles, which needs both numbers to be finite.
    if (c.significantDigits > 0) {
      EXPECT_NEAR(value, c.stated[i], halfUnitInLastDigit(c.stated[i], c.significantDigits))
          << "trend[" << i << "]";
    } else {
      EXPECT_LE(ulpDistance(value, c.stated[i]),
                std::uint64_t{quillane::vectors::statedUlpsAtLambdaOne})
          << "trend[" << i << "] is " << quillane::testing::describe(value);
    }
  }
}

// The whole series is read by the forward sweep before the first trend value is written.
TEST_P(WorkedTrend, InPlaceGivesTheSameBits) {
  const TrendCase& c = GetParam();
  GuardedArray data = guardedCopy(c.series, c.valueCount);
  // If a trend value were stored before the sweep had read the whole series, the solve would take
  // in its own output and later bits would change.
  HPFDLL(c.period, c.valueCount, data.data(), data.data());
  expectTrendBits(c, data.data());
  EXPECT_TRUE(data.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Table, WorkedTrend, ::testing::ValuesIn(quillane::vectors::trendCases),
                         [](const auto& info) { return std::string(info.param.name); });

class StraightLine : public ::testing::TestWithParam<quillane::vectors::StraightLineCase> {};

// A straight line has zero second differences (1, 3, 5 gives 1 - 6 + 5 = 0), so the smoothing
// penalty vanishes and the line itself solves the system for any finite lambda. Only rounding
// separates output from input, and each row's tolerance bounds it.
TEST_P(StraightLine, ComesBackUnchangedUpToRounding) {
  const auto& c = GetParam();
  std::vector<double> line(static_cast<std::size_t>(c.valueCount));
  for (std::size_t i = 0; i < line.size(); ++i) line[i] = c.intercept + c.slope * double(i);
  std::vector<double> trend(line.size());
  HPFDLL(c.period, c.valueCount, line.data(), trend.data());
  for (std::size_t i = 0; i < line.size(); ++i) {
    EXPECT_NEAR(trend[i], line[i], c.tolerance) << "trend[" << i << "]";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, StraightLine,
                         ::testing::ValuesIn(quillane::vectors::straightLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

class NaNPeriod : public ::testing::TestWithParam<std::int32_t> {};

// The series is finite throughout, so a NaN in the trend can come only from the period.
TEST_P(NaNPeriod, MakesEveryTrendValueNaN) {
  const double series[] = {1, 2, 4, 3, 5, 7};
  double trend[6];
  HPFDLL(GetParam(), 6, series, trend);
  for (double v : trend) EXPECT_TRUE(std::isnan(v)) << quillane::testing::describe(v);
}

// The printed value becomes the test name, so a negative period in this list would put a minus
// sign where GoogleTest does not accept one.
INSTANTIATE_TEST_SUITE_P(Periods, NaNPeriod,
                         ::testing::ValuesIn(quillane::vectors::nanTrendPeriods),
                         ::testing::PrintToStringParamName());

// A non-finite input value at any position reaches every trend value: the forward sweep carries
// it to the last row, the back substitution from there to the first.
class NonFiniteInput : public ::testing::TestWithParam<std::int32_t> {
 protected:
  // Replaces the element at the parameter's position with the given value and filters with period
  // 6. The position is not checked, so it must lie between 0 and 6.
  std::vector<double> trendWith(double value) const {
    std::vector<double> series = {1, 2, 4, 3, 5, 7, 6};
    series[static_cast<std::size_t>(GetParam())] = value;
    std::vector<double> trend(series.size());
    HPFDLL(6, static_cast<std::int32_t>(series.size()), series.data(), trend.data());
    return trend;
  }
};

TEST_P(NonFiniteInput, NaNMakesEveryTrendValueNaN) {
  for (double v : trendWith(std::numeric_limits<double>::quiet_NaN())) {
    EXPECT_TRUE(std::isnan(v)) << quillane::testing::describe(v);
  }
}

// Weaker than the NaN test on purpose: once infinity is in the sweeps, a step such as infinity
// minus infinity yields NaN, so either kind of non-finite value is accepted.
TEST_P(NonFiniteInput, InfinityMakesEveryTrendValueNonFinite) {
  for (double v : trendWith(std::numeric_limits<double>::infinity())) {
    EXPECT_FALSE(std::isfinite(v)) << quillane::testing::describe(v);
  }
}

// The first, middle and last of the seven values, so the spread is tested in both directions.
INSTANTIATE_TEST_SUITE_P(Positions, NonFiniteInput, ::testing::Values(0, 3, 6),
                         ::testing::PrintToStringParamName());

// Out of contract: one value is its own trend and only trend[0] is written; no value writes
// nothing, and a negative count cannot be sized, so the working storage fails before any
// write. Both trend exports share this (HPFDLLnoLambda reads from index 1).
struct TrendEntry {
  // Used in the test's name and also to pick the value expected for a count of 1, so renaming an
  // entry means changing that comparison too.
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*call)(std::int32_t valueCount, const double* series, double* trend);
};

const TrendEntry trendEntries[] = {
    {"HPFDLL", [](std::int32_t n, const double* s, double* t) { HPFDLL(6, n, s, t); }},
    {"HPFDLLnoLambda",
     [](std::int32_t n, const double* s, double* t) {
       // Prepared for the same period 6 that the HPFDLL entry passes. The third argument,
       // firstIndex 1, makes the window start at the second series value.
       double block[quillane::vectors::coefficientSlots];
       prepareHPFDLL(6, block);
       HPFDLLnoLambda(0, n, 1, block, s, t);
     }},
};

// Combine pairs both exports with each of the four counts, giving eight tests.
class OutOfContractCount
    : public ::testing::TestWithParam<std::tuple<TrendEntry, std::int32_t>> {};

TEST_P(OutOfContractCount, WritesNothing) {
  const auto& [entry, count] = GetParam();
  GuardedArray series{1, 2, 3};
  GuardedArray trend(3);
  const auto seriesBefore = series.snapshot();
  const auto trendBefore = trend.snapshot();
  // Starts as the untouched state and is altered only for a count of 1, so a single comparison at
  // the end covers the values and the guards, after a throw as well.
  auto trendExpected = trendBefore;
  if (count < 0) {
    EXPECT_THROW(entry.call(count, series.data(), trend.data()), std::bad_alloc);
  } else {
    entry.call(count, series.data(), trend.data());
  }
  if (count == 1) {
    // The snapshot begins with the leading guard, so trend[0] sits at index guard. With the series
    // 1, 2, 3, HPFDLL copies series[0] = 1.0, while HPFDLLnoLambda starts at index 1 and copies
    // 2.0.
    trendExpected[GuardedArray::guard] =
        quillane::testing::bitsOf(std::string(entry.name) == "HPFDLL" ? 1.0 : 2.0);
  }
  EXPECT_EQ(trend.snapshot(), trendExpected);
  EXPECT_EQ(series.snapshot(), seriesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, OutOfContractCount,
    ::testing::Combine(::testing::ValuesIn(trendEntries),
                       ::testing::Values(0, 1, -1, std::numeric_limits<std::int32_t>::min())),
    [](const auto& info) {
      // The smallest 32-bit integer has no positive counterpart in 32 bits, so the count is
      // widened before it is negated; the name then ends in Minus2147483648.
      const std::int32_t count = std::get<1>(info.param);
      return std::string(std::get<0>(info.param).name) + (count < 0 ? "Minus" : "Count") +
             std::to_string(count < 0 ? -static_cast<std::int64_t>(count) : count);
    });

}  // namespace
