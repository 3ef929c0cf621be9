// The significant digits the trend and the regression keep, looked up in the tables that
// tools/conditioning/measure_conditioning measured from the library at build time.
#ifndef QUILLANE_CONTRACT_MEASURED_DIGITS_H
#define QUILLANE_CONTRACT_MEASURED_DIGITS_H

#include <cstdint>
#include <string>

namespace quillane::contract {

// Fewer significant digits than this is worth a warning.
constexpr double digitsWorthWarning = 8.0;

// Once lambda reaches 2^53, 1 + lambda rounds to lambda: the unit diagonal that ties the trend
// to the series is lost and the solve returns noise or NaN.
constexpr double weightBeyondPrecision = 0x1p53;

std::int64_t longestMeasuredPeriod();

// The digits of the trend at a period from 2 to longestMeasuredPeriod(), interpolated in the
// logarithm of the period between measured periods (held below the first).
double trendDigitsAtPeriod(std::int64_t period);

// The digits of the trend at a smoothing weight, interpolated in the logarithm of lambda
// between the weights of the measured periods, held constant beyond either end.
double trendDigitsAtWeight(double lambda);

// "measured at period 400", or "interpolated between the measurements at periods 400 and 1000".
std::string whereMeasured(std::int64_t period);

// Digits with one decimal, as the tables print them: "7.9".
std::string digitsText(double digits);

// The digits of a fit of `degree` (0 .. 8) whose segment ends at lastIndex, interpolated in the
// logarithm of the last index, held constant beyond either end of the measurements.
double regressionDigitsAt(std::int64_t degree, std::int64_t lastIndex);

}  // namespace quillane::contract

#endif  // QUILLANE_CONTRACT_MEASURED_DIGITS_H
