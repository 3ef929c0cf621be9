#include "conditioning.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "library_calls.h"
#include "number_format.h"

namespace quillane::cli {

namespace {

// Significant digits of HPFDLL against a quadruple-precision solve with the same weight, on
// series of 200 and 2000 values (the lower of the two). Lambda grows as the fourth power of
// the period and the solve loses nearly one digit per factor ten of lambda.
constexpr long measuredPeriod[] = {4, 10, 20, 40, 100, 200, 400, 1000, 2000, 4000, 10000, 20000};
constexpr double measuredTrend[] = {15.2, 14.4, 13.2, 11.7, 10.5, 9.3,
                                    8.4,  6.3,  5.1,  3.9,  2.7,  2.2};

// Once lambda reaches 2^53, 1 + lambda rounds to lambda: the unit diagonal that ties the trend
// to the series is lost and the solve returns noise or NaN.
constexpr double weightBeyondPrecision = 0x1p53;

// Significant digits of iRegrV1 fitting 100 points of a polynomial of its own degree, by the
// last index of the segment (the abscissa is the raw index, so its powers grow with it).
constexpr long measuredLastIndex[] = {99, 199, 1099, 10099, 100099};
constexpr double measuredRegression[9][5] = {
    {17.0, 17.0, 17.0, 17.0, 17.0}, {15.3, 14.9, 13.7, 10.9, 9.6}, {15.2, 13.4, 10.1, 5.5, 1.4},
    {14.0, 11.3, 6.3, 1.0, 0.9},    {13.4, 10.7, 3.2, 1.0, 0.9},   {13.0, 8.1, 2.1, 1.0, 0.7},
    {11.7, 6.3, 1.9, 0.7, 0.6},     {11.0, 4.6, 2.0, 0.8, 0.5},    {10.1, 4.3, 1.4, 0.9, 0.5},
};

std::string oneDecimal(double value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string twoDigits(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2g", value);
  return text;
}

// The measured digits at `at`, interpolated in the logarithm of the abscissa between measured
// points and held constant beyond either end.
template <std::size_t count>
double digitsAt(const long (&abscissae)[count], const double* digits, long at) {
  if (at <= abscissae[0]) return digits[0];
  for (std::size_t c = 1; c < count; ++c) {
    if (at <= abscissae[c]) {
      const double low = std::log10(static_cast<double>(abscissae[c - 1]));
      const double high = std::log10(static_cast<double>(abscissae[c]));
      const double share = (std::log10(static_cast<double>(at)) - low) / (high - low);
      return digits[c - 1] + share * (digits[c] - digits[c - 1]);
    }
  }
  return digits[count - 1];
}

// Where a value stands in the measurements: "measured at period 400", or "interpolated
// between periods 400 and 1000".
std::string measuredWhere(long period) {
  const std::size_t count = std::size(measuredPeriod);
  for (std::size_t c = 0; c < count; ++c) {
    if (period == measuredPeriod[c]) return "measured at period " + std::to_string(period);
    if (c > 0 && period < measuredPeriod[c]) {
      return "interpolated between the measurements at periods " +
             std::to_string(measuredPeriod[c - 1]) + " and " + std::to_string(measuredPeriod[c]);
    }
  }
  return {};
}

}  // namespace

std::vector<std::string> trendWarnings(const TrendRequest& request) {
  if (request.lambda) {
    if (*request.lambda < weightBeyondPrecision) return {};
    return {"--lamb " + formatShortest(*request.lambda) +
            ": lambda is 2^53 or more, so 1 + lambda rounds to lambda: the trend keeps no "
            "significant digits (the result is meaningless, often NaN)"};
  }
  const std::string prefix = "--period " + std::to_string(request.period) + ": ";
  const double lambda = smoothingWeight(request.period);
  if (lambda >= weightBeyondPrecision) {
    return {prefix + "lambda " + twoDigits(lambda) +
            " is 2^53 or more, so 1 + lambda rounds to lambda: the trend keeps no significant "
            "digits (the result is meaningless, often NaN)"};
  }
  const long longestMeasured = measuredPeriod[std::size(measuredPeriod) - 1];
  if (request.period > longestMeasured) {
    return {prefix + "past the longest measured period (" + std::to_string(longestMeasured) +
            ") the trend keeps no significant digits to rely on (lambda " + twoDigits(lambda) +
            " grows with the fourth power of the period)"};
  }
  const double digits = digitsAt(measuredPeriod, measuredTrend, request.period);
  if (digits >= digitsWorthWarning) return {};
  return {prefix + "the trend keeps only about " + oneDecimal(digits) + " significant digits (" +
          measuredWhere(request.period) +
          "; fewer for longer periods, as lambda grows with the fourth power of the period)"};
}

std::vector<std::string> regressionWarnings(const RegressRequest& request) {
  std::vector<std::string> warnings;
  const int span = *request.span;  // settled by checkRegress
  const long lastIndex = static_cast<long>(request.first) + span;
  const double digits = digitsAt(measuredLastIndex, measuredRegression[request.degree], lastIndex);
  if (digits < digitsWorthWarning) {
    warnings.push_back("--degree " + std::to_string(request.degree) + " up to index " +
                       std::to_string(lastIndex) + ": the fit keeps only about " +
                       oneDecimal(digits) +
                       " significant digits (the abscissa is the raw index; a smaller degree "
                       "or a segment nearer index 0 is better conditioned)");
  }
  if (span + 1 < request.degree + 1) {
    warnings.push_back("--span " + std::to_string(span) + ": " + std::to_string(span + 1) +
                       " points cannot determine " + std::to_string(request.degree + 1) +
                       " coefficients; the fit is NaN or not written");
  }
  return warnings;
}

std::vector<std::string> harmonicWarnings(const HarmonicRequest& request) {
  if (request.tolerance >= 2.0) {
    return {"--tolerance " + formatShortest(request.tolerance) +
            ": 2 or more runs no iteration, so every harmonic has frequency 0"};
  }
  return {};
}

std::vector<std::string> nonFiniteWarnings(const Series& series, std::size_t first,
                                           std::size_t count, const std::string& consequence) {
  for (std::size_t i = first; i < first + count && i < series.values.size(); ++i) {
    if (!std::isfinite(series.values[i]) && series.firstMissingIn(i, 1) == nullptr) {
      return {"the value on line " + std::to_string(series.lineOf(i)) + " of \"" + series.name +
              "\" is not finite: " + consequence};
    }
  }
  return {};
}

}  // namespace quillane::cli
