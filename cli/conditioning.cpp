#include "conditioning.h"

#include <cmath>
#include <cstdio>
#include <iterator>

namespace quillane::cli {

namespace {

struct MeasuredTrend {
  int period;
  double digits;
};

// Significant digits of HPFDLL against a quadruple-precision solve with the same weight, on
// series of 200 and 2000 values (the lower of the two). Lambda grows as the fourth power of
// the period and the solve loses nearly one digit per factor ten of lambda.
constexpr MeasuredTrend measuredTrend[] = {
    {4, 15.2},    {10, 14.4},  {20, 13.2},  {40, 11.7},   {100, 10.5},  {200, 9.3},
    {400, 8.4},   {1000, 6.3}, {2000, 5.1}, {4000, 3.9},  {10000, 2.7}, {20000, 2.2},
};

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

// The measured digits at a last index, interpolated in the logarithm of the index between
// measured points and held constant beyond either end.
double regressionDigitsAt(int degree, long lastIndex) {
  const double* row = measuredRegression[degree];
  const std::size_t columns = std::size(measuredLastIndex);
  if (lastIndex <= measuredLastIndex[0]) return row[0];
  for (std::size_t c = 1; c < columns; ++c) {
    if (lastIndex <= measuredLastIndex[c]) {
      const double low = std::log10(static_cast<double>(measuredLastIndex[c - 1]));
      const double high = std::log10(static_cast<double>(measuredLastIndex[c]));
      const double share = (std::log10(static_cast<double>(lastIndex)) - low) / (high - low);
      return row[c - 1] + share * (row[c] - row[c - 1]);
    }
  }
  return row[columns - 1];
}

}  // namespace

std::vector<std::string> trendWarnings(const TrendRequest& request) {
  // The measurement at the largest measured period not above the request: the loss only grows.
  const MeasuredTrend* nearest = nullptr;
  for (const MeasuredTrend& measured : measuredTrend) {
    if (measured.period <= request.period) nearest = &measured;
  }
  if (nearest == nullptr || nearest->digits >= digitsWorthWarning) return {};
  return {"--period " + std::to_string(request.period) + ": the trend keeps only about " +
          oneDecimal(nearest->digits) + " significant digits (measured at period " +
          std::to_string(nearest->period) +
          "; fewer for longer periods, as lambda grows with the fourth power of the period)"};
}

std::vector<std::string> regressionWarnings(const RegressRequest& request) {
  std::vector<std::string> warnings;
  const long lastIndex = static_cast<long>(request.first) + request.span;
  const double digits = regressionDigitsAt(request.degree, lastIndex);
  if (digits < digitsWorthWarning) {
    warnings.push_back("--degree " + std::to_string(request.degree) + " up to index " +
                       std::to_string(lastIndex) + ": the fit keeps only about " +
                       oneDecimal(digits) +
                       " significant digits (the abscissa is the raw index; a smaller degree "
                       "or a segment nearer index 0 is better conditioned)");
  }
  if (request.span + 1 < request.degree + 1) {
    warnings.push_back("--span " + std::to_string(request.span) + ": " +
                       std::to_string(request.span + 1) + " points cannot determine " +
                       std::to_string(request.degree + 1) +
                       " coefficients; the fit is NaN or not written");
  }
  return warnings;
}

std::vector<std::string> harmonicWarnings(const HarmonicRequest& request) {
  if (request.tolerance >= 2.0) {
    return {"--tolerance " + oneDecimal(request.tolerance) +
            ": 2 or more runs no iteration, so every harmonic has frequency 0"};
  }
  return {};
}

std::vector<std::string> nonFiniteWarnings(const Series& series, std::size_t first,
                                           std::size_t count, const std::string& consequence) {
  for (std::size_t i = first; i < first + count && i < series.values.size(); ++i) {
    if (!std::isfinite(series.values[i])) {
      return {"the value on line " + std::to_string(series.lines[i]) + " of \"" + series.name +
              "\" is not finite: " + consequence};
    }
  }
  return {};
}

}  // namespace quillane::cli
