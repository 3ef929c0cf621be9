/*
 * Turns the measured tables into estimates of significant digits and into the words that describe
 * them. The numeric lookups share one template, digitsAt, and differ in the abscissae and digits
 * they hand it. Periods and weights read the same trendDigits, so entry c of both abscissa tables
 * must belong to the same measurement. The abscissae must ascend, because the search stops at the
 * first one not below the argument.
 */
#include "contract/measured_digits.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "contract/measured_tables.h"

namespace quillane::contract {

namespace {

// The measured digits at `at`, interpolated in the logarithm of the abscissa between measured
// points and held constant beyond either end.
template <class Abscissa, std::size_t count, class At>
double digitsAt(const Abscissa (&abscissae)[count], const double* digits, At at) {
  // If the first abscissa is 0 or more, an argument of 0 (lambda 0, last index 0) returns here and
  // its logarithm is never taken.
  if (at <= abscissae[0]) return digits[0];
  for (std::size_t c = 1; c < count; ++c) {
    if (at <= abscissae[c]) {
      const double low = std::log10(static_cast<double>(abscissae[c - 1]));
      const double high = std::log10(static_cast<double>(abscissae[c]));
      // Between abscissae 100 and 10000 an argument of 1000 has share 0.5, which gives the mean of
      // the two digits.
      const double share = (std::log10(static_cast<double>(at)) - low) / (high - low);
      return digits[c - 1] + share * (digits[c] - digits[c - 1]);
    }
  }
  return digits[count - 1];
}

}  // namespace

std::int64_t longestMeasuredPeriod() {
  return measured::trendPeriods[std::size(measured::trendPeriods) - 1];
}

double trendDigitsAtPeriod(std::int64_t period) {
  return digitsAt(measured::trendPeriods, measured::trendDigits, period);
}

double trendDigitsAtWeight(double lambda) {
  return digitsAt(measured::trendWeights, measured::trendDigits, lambda);
}

std::string whereMeasured(std::int64_t period) {
  const std::size_t count = std::size(measured::trendPeriods);
  for (std::size_t c = 0; c < count; ++c) {
    const long at = measured::trendPeriods[c];
    if (period == at) return "measured at period " + std::to_string(period);
    if (c > 0 && period < at) {
      return "interpolated between the measurements at periods " +
             std::to_string(measured::trendPeriods[c - 1]) + " and " + std::to_string(at);
    }
  }
  // Reached by a period past the last measured one, which has no upper neighbour to name.
  return {};
}

std::string digitsText(double digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", digits);
  return text;
}

double regressionDigitsAt(std::int64_t degree, std::int64_t lastIndex) {
  // The degree indexes the table unchecked, so it must have been accepted beforehand.
  return digitsAt(measured::regressionLastIndices,
                  measured::regressionDigits[static_cast<std::size_t>(degree)], lastIndex);
}

}  // namespace quillane::contract
