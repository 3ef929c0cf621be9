// The requests the hosts refuse, rule by rule and in the order the checks state, and the
// requests just inside each rule, which pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>

#include "contract/bands_contract.h"
#include "contract/harmonic_contract.h"
#include "contract/regression_contract.h"
#include "contract/trend_contract.h"

namespace quillane::contract {
namespace {

// Runs tables of requests through refusalOf and compares each verdict field by field. Every table
// pairs a named request with the refusal it should meet, or with accepted, and a shared fixture
// template turns each row into a test of its own. Rows that break two rules at once pin the order
// of the checks, since only the first broken rule is reported. Separate tests at the end cover the
// real number carried by a refusal and the default span.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
// Widened to 64 bits before adding, as INT32_MAX + 1 would overflow an int; the result,
// 2147483648, is the smallest value over the limit.
constexpr std::int64_t beyond32Bits = std::int64_t{INT32_MAX} + 1;

// The refusal a case expects; `accepted` for none.
struct Expected {
  bool refused;
  Argument argument;
  Rule rule;
  std::int64_t given;
  // What the bound holds depends on the rule: the limit passed, the value count a centre must
  // match, or the number of coefficients to determine. It is 0 for rules without one.
  std::int64_t bound;
  // Index of the offending factor in a bands request; 0 in the other tables.
  std::size_t position;
};
// Only the first field matters here: expectVerdict returns before it compares the rest.
constexpr Expected accepted{false, Argument::valueCount, Rule::atLeast, 0, 0, 0};
// The defaults are compared too, so a refusal of a real number such as lambda must leave given and
// bound at 0.
constexpr Expected refused(Argument argument, Rule rule, std::int64_t given = 0,
                           std::int64_t bound = 0, std::size_t position = 0) {
  return {true, argument, rule, given, bound, position};
}

void expectVerdict(const std::optional<Refusal>& refusal, const Expected& expected) {
  // A mismatch returns at once, so the dereferences below never meet an empty optional.
  ASSERT_EQ(refusal.has_value(), expected.refused);
  if (!refusal) return;
  EXPECT_EQ(refusal->argument, expected.argument);
  EXPECT_EQ(refusal->rule, expected.rule);
  EXPECT_EQ(refusal->given, expected.given);
  EXPECT_EQ(refusal->bound, expected.bound);
  EXPECT_EQ(refusal->position, expected.position);
}

template <class Request>
struct Case {
  const char* name;
  Request request;
  Expected expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the raw
// bytes of the struct.
template <class Request>
void PrintTo(const Case<Request>& c, std::ostream* os) {
  *os << c.name;
}

// A request lists the value count, the period, the window and, optionally, lambda. When lambda is
// given the period is not examined, which is why period 0 passes in the lambda_0 row. A window
// runs from 2 to the value count, so 11 over 10 values is refused with bound 10.
const Case<TrendRequest> trendCases[] = {
    {"smallest_period_and_series", {2, 2, std::nullopt}, accepted},
    {"period_1", {10, 1, std::nullopt}, refused(Argument::period, Rule::atLeast, 1, 2)},
    {"negative_period", {10, -6, std::nullopt}, refused(Argument::period, Rule::atLeast, -6, 2)},
    {"period_beyond_32_bits", {10, beyond32Bits, std::nullopt},
     refused(Argument::period, Rule::atMost, beyond32Bits, INT32_MAX)},
    {"period_checked_before_the_series", {1, 0, std::nullopt},
     refused(Argument::period, Rule::atLeast, 0, 2)},
    {"one_value", {1, 6, std::nullopt}, refused(Argument::valueCount, Rule::atLeast, 1, 2)},
    {"series_beyond_32_bits", {beyond32Bits, 6, std::nullopt},
     refused(Argument::valueCount, Rule::atMost, beyond32Bits, INT32_MAX)},
    // A smoothing weight given in place of the period: finite, 0 (the identity) or more.
    {"lambda_0", {10, 0, std::nullopt, 0.0}, accepted},
    {"lambda_1600", {10, 0, std::nullopt, 1600.0}, accepted},
    {"lambda_negative", {10, 6, std::nullopt, -1.0}, refused(Argument::lambda, Rule::finiteNonNegative)},
    {"lambda_nan", {10, 6, std::nullopt, nan}, refused(Argument::lambda, Rule::finiteNonNegative)},
    {"lambda_infinite", {10, 6, std::nullopt, inf}, refused(Argument::lambda, Rule::finiteNonNegative)},
    {"lambda_checked_before_the_series", {1, 0, std::nullopt, -1.0},
     refused(Argument::lambda, Rule::finiteNonNegative)},
    {"window_of_the_whole_series", {10, 6, 10}, accepted},
    {"window_of_1", {10, 6, 1}, refused(Argument::window, Rule::atLeast, 1, 2)},
    {"window_past_the_series", {10, 6, 11}, refused(Argument::window, Rule::atMost, 11, 10)},
};

// A request lists the value count, the number of harmonics and the tolerance. One harmonic needs
// two values, while none needs no value at all. Negative zero passes as zero, yet -1e-300 is
// refused: there is no slack below zero.
const Case<HarmonicRequest> harmonicCases[] = {
    // No harmonic is the mean alone, of any series, the empty one included.
    {"no_harmonic_of_no_values", {0, 0, 1e-6}, accepted},
    {"one_harmonic_of_two_values", {2, 1, 1e-6}, accepted},
    {"negative_harmonics", {10, -1, 1e-6}, refused(Argument::harmonics, Rule::atLeast, -1, 0)},
    {"one_harmonic_of_one_value", {1, 1, 1e-6}, refused(Argument::valueCount, Rule::atLeast, 1, 2)},
    {"tolerance_0", {10, 1, 0.0}, accepted},
    {"tolerance_negative_zero", {10, 1, -0.0}, accepted},
    {"tolerance_2_runs_no_pass_but_is_allowed", {10, 1, 2.0}, accepted},
    {"tolerance_nan", {10, 1, nan}, refused(Argument::tolerance, Rule::finiteNonNegative)},
    {"tolerance_negative", {10, 1, -1e-300}, refused(Argument::tolerance, Rule::finiteNonNegative)},
    {"tolerance_infinite", {10, 1, inf}, refused(Argument::tolerance, Rule::finiteNonNegative)},
    {"tolerance_checked_before_the_series", {1, 1, nan},
     refused(Argument::tolerance, Rule::finiteNonNegative)},
};

// A request lists the value count, the centre's length and the factors. One to three factors are
// allowed and at least one must be above zero, so {0.0, -0.0} breaks the count rule although its
// count, 2, is within range. A bad factor is reported by its index: the infinity in third place
// gives position 2.
const Case<BandsRequest> bandsCases[] = {
    {"empty_series", {0, 0, {1.0, 2.0}}, accepted},
    {"three_pairs", {5, 5, {0.5, 1e-300, 1e300}}, accepted},
    {"centre_of_another_length", {50, 49, {1.0, 2.0}},
     refused(Argument::centreCount, Rule::sameAsValueCount, 49, 50)},
    {"one_factor", {5, 5, {1.0}}, accepted},
    {"zero_factor_draws_no_pair", {5, 5, {1.0, 0.0}}, accepted},
    {"no_factor", {5, 5, {}}, refused(Argument::factorCount, Rule::oneToThree, 0)},
    {"four_factors", {5, 5, {1.0, 2.0, 3.0, 4.0}},
     refused(Argument::factorCount, Rule::oneToThree, 4)},
    {"no_factor_above_zero", {5, 5, {0.0, -0.0}}, refused(Argument::factorCount, Rule::oneToThree, 2)},
    {"negative_factor", {5, 5, {1.0, -1.0}},
     refused(Argument::factor, Rule::finiteNonNegative, 0, 0, 1)},
    {"nan_factor", {5, 5, {nan, 1.0}}, refused(Argument::factor, Rule::finiteNonNegative, 0, 0, 0)},
    {"infinite_factor", {5, 5, {1.0, 2.0, inf}},
     refused(Argument::factor, Rule::finiteNonNegative, 0, 0, 2)},
};

// A request lists the value count, the degree, the first index and the span. The span counts
// steps, not points: from index 3 of 10 values it can be at most 9 - 3 = 6, and a span of 2 covers
// 3 points. Starting at index 8 with no span given leaves 2 points, too few for the 3 coefficients
// of degree 2.
const Case<RegressionRequest> regressionCases[] = {
    {"one_value_of_degree_0", {1, 0, 0, std::nullopt}, accepted},
    {"as_many_points_as_coefficients", {10, 3, 2, 3}, accepted},
    {"no_values", {0, 0, 0, std::nullopt}, refused(Argument::valueCount, Rule::atLeast, 0, 1)},
    {"degree_9", {10, 9, 0, std::nullopt}, refused(Argument::degree, Rule::atMost, 9, 8)},
    {"negative_degree", {10, -1, 0, std::nullopt}, refused(Argument::degree, Rule::atLeast, -1, 0)},
    {"first_past_the_series", {10, 1, 10, std::nullopt},
     refused(Argument::firstIndex, Rule::atMost, 10, 9)},
    {"negative_first", {10, 1, -1, std::nullopt},
     refused(Argument::firstIndex, Rule::atLeast, -1, 0)},
    {"negative_span", {10, 1, 0, -1}, refused(Argument::span, Rule::atLeast, -1, 0)},
    {"span_past_the_end", {10, 1, 3, 7}, refused(Argument::span, Rule::atMost, 7, 6)},
    // Three points cannot determine the four coefficients of a cubic.
    {"fewer_points_than_coefficients", {10, 3, 2, 2},
     refused(Argument::span, Rule::enoughPoints, 3, 4)},
    {"to_the_end_too_short", {10, 2, 8, std::nullopt},
     refused(Argument::span, Rule::enoughPoints, 2, 3)},
};

// TEST_P pastes the fixture's name into identifiers, so it cannot take a template with arguments;
// the aliases below supply plain names.
template <class Request>
class Refusals : public ::testing::TestWithParam<Case<Request>> {};

using TrendRefusals = Refusals<TrendRequest>;
using HarmonicRefusals = Refusals<HarmonicRequest>;
using BandsRefusals = Refusals<BandsRequest>;
using RegressionRefusals = Refusals<RegressionRequest>;

// The type of the request selects the overload of refusalOf, so the four bodies differ only in
// their fixture.
TEST_P(TrendRefusals, FirstBrokenRule) { expectVerdict(refusalOf(GetParam().request), GetParam().expected); }
TEST_P(HarmonicRefusals, FirstBrokenRule) { expectVerdict(refusalOf(GetParam().request), GetParam().expected); }
TEST_P(BandsRefusals, FirstBrokenRule) { expectVerdict(refusalOf(GetParam().request), GetParam().expected); }
TEST_P(RegressionRefusals, FirstBrokenRule) { expectVerdict(refusalOf(GetParam().request), GetParam().expected); }

// GoogleTest requires these names to be unique within a table and made of letters, digits and
// underscores, a rule that new rows must follow.
const auto caseName = [](const auto& info) { return std::string(info.param.name); };
// A row then runs under a name such as Table/TrendRefusals.FirstBrokenRule/period_1, which can be
// used to filter for it.
INSTANTIATE_TEST_SUITE_P(Table, TrendRefusals, ::testing::ValuesIn(trendCases), caseName);
INSTANTIATE_TEST_SUITE_P(Table, HarmonicRefusals, ::testing::ValuesIn(harmonicCases), caseName);
INSTANTIATE_TEST_SUITE_P(Table, BandsRefusals, ::testing::ValuesIn(bandsCases), caseName);
INSTANTIATE_TEST_SUITE_P(Table, RegressionRefusals, ::testing::ValuesIn(regressionCases), caseName);

// A refused real carries the value as given, so a host can echo it.
TEST(Refusals, CarryTheRealAsGiven) {
  // Tested apart from the tables because expectVerdict does not compare givenReal. NaN is unequal
  // even to itself, hence isnan.
  EXPECT_TRUE(std::isnan(refusalOf(HarmonicRequest{10, 1, nan})->givenReal));
  EXPECT_EQ(refusalOf(BandsRequest{5, 5, {1.0, -2.5}})->givenReal, -2.5);
}

TEST(Regression, DefaultSpanReachesTheLastValue) {
  // The last index is 9, so starting at 3 leaves 9 - 3 = 6 steps; a span given explicitly comes
  // back unchanged.
  EXPECT_EQ(spanOf(RegressionRequest{10, 1, 3, std::nullopt}), 6);
  EXPECT_EQ(spanOf(RegressionRequest{10, 1, 3, 2}), 2);
}

}  // namespace
}  // namespace quillane::contract
