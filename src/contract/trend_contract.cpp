/*
 * Checks a trend request and words the warnings about its precision. A request is smoothed by its
 * period or by a given lambda: refusalOf then checks the lambda in place of the period, but
 * warningsOf reads the period alone, so a given lambda needs warningsOfWeight. Both warning
 * functions test the worst case first (lambda beyond double precision, then past the measurements,
 * then few measured digits) and return at most one warning.
 */
#include "contract/trend_contract.h"

#include <cstdio>
#include <utility>

#include "quillane.h"
#include "quillane_toolkit.h"

#include "contract/measured_digits.h"
#include "contract/rules.h"

namespace quillane::contract {

namespace {

std::string twoDigits(double value) {
  char text[32];
  // Two significant digits: 2^53 prints as 9e+15.
  std::snprintf(text, sizeof text, "%.2g", value);
  return text;
}

// The cast narrows to 32 bits, so the period must have passed refusalOfPeriod or come from the
// measured table.
double smoothingWeight(std::int64_t period) {
  double block[QUILLANE_HP_BLOCK_SIZE] = {};
  prepareHPFDLL(static_cast<std::int32_t>(period), block);
  return block[0];
}

// Warnings about a given lambda are built here too, so they also carry Argument::period.
Warning aboutPeriod(std::string text) {
  return {WarningKind::conditioning, Argument::period, {}, std::move(text)};
}

std::string beyondPrecision(double lambda) {
  return "lambda " + twoDigits(lambda) +
         " is 2^53 or more, so 1 + lambda rounds to lambda: the trend keeps no significant "
         "digits (the result is meaningless, often NaN)";
}

// byWeight: the request gave lambda, so the message names the longest measured one too.
std::string pastLongest(std::int64_t longest, double lambda, bool byWeight) {
  return "past the longest measured period (" + std::to_string(longest) +
         (byWeight ? ", lambda " + twoDigits(smoothingWeight(longest)) : "") +
         ") the trend keeps no significant digits to rely on (lambda " + twoDigits(lambda) +
         " grows with the fourth power of the period)";
}

}  // namespace

std::optional<Refusal> refusalOfPeriod(std::int64_t period) {
  return atLeast(Argument::period, period, 2);
}

std::optional<Refusal> refusalOfWeight(double lambda) {
  return finiteNonNegative(Argument::lambda, lambda);
}

std::optional<Refusal> refusalOf(const TrendRequest& request) {
  // With a lambda given, the period is not looked at, whatever it holds.
  const std::optional<Refusal> weight = request.lambda ? refusalOfWeight(*request.lambda)
                                                       : refusalOfPeriod(request.period);
  if (weight) return weight;
  if (auto refusal = atLeast(Argument::valueCount, request.valueCount, 2)) return refusal;
  if (request.window) {
    // The value count has just been found to be 2 or more, so the range for the window is never
    // empty.
    return between(Argument::window, *request.window, 2, request.valueCount);
  }
  return std::nullopt;
}

Warnings warningsOf(const TrendRequest& request) {
  const double lambda = smoothingWeight(request.period);
  // For long periods lambda is close to (period / (2 pi))^4, so this begins at a period of about
  // 61,200.
  if (lambda >= weightBeyondPrecision) return {aboutPeriod(beyondPrecision(lambda))};
  const std::int64_t longest = longestMeasuredPeriod();
  if (request.period > longest) {
    return {aboutPeriod(pastLongest(longest, lambda, false))};
  }
  // Periods past the longest measured one have already returned, so whereMeasured has neighbours
  // to name in the text below.
  const double digits = trendDigitsAtPeriod(request.period);
  if (digits >= digitsWorthWarning) return {};
  return {aboutPeriod("the trend keeps only about " + digitsText(digits) +
                      " significant digits (" + whereMeasured(request.period) +
                      "; fewer for longer periods, as lambda grows with the fourth power of the "
                      "period)")};
}

Warnings warningsOfWeight(double lambda) {
  if (lambda >= weightBeyondPrecision) return {aboutPeriod(beyondPrecision(lambda))};
  const std::int64_t longest = longestMeasuredPeriod();
  // No period is known here, so the end of the measurements is expressed as the lambda of the
  // longest period.
  if (lambda > smoothingWeight(longest)) {
    return {aboutPeriod(pastLongest(longest, lambda, true))};
  }
  const double digits = trendDigitsAtWeight(lambda);
  if (digits >= digitsWorthWarning) return {};
  return {aboutPeriod("the trend keeps only about " + digitsText(digits) +
                      " significant digits (interpolated between the measurements by lambda; "
                      "fewer for larger lambda)")};
}

}  // namespace quillane::contract
