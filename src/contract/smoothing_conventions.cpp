/*
 * Converts periods and observation rates to the smoothing weight lambda, and lambda back to a
 * period. Tests are written negated, as in !(period >= 2.0), so that a NaN takes the refusing
 * branch too.
 */
#include "contract/smoothing_conventions.h"

#include <cmath>
#include <cstdint>

#include "quillane_toolkit.h"

namespace quillane::contract {

namespace {

constexpr double pi = 3.141592653589793;

}  // namespace

double lambdaOfPeriod(double period) {
  if (!(period >= 2.0) || std::isinf(period)) return std::nan("");
  // Whole periods take lambda from the toolkit itself. The range test comes first because casting
  // a double outside 32 bits is undefined.
  if (period <= static_cast<double>(INT32_MAX) && period == std::floor(period)) {
    double block[QUILLANE_HP_BLOCK_SIZE] = {};
    quillane_hp_block_from_period(static_cast<std::int32_t>(period), block);
    return block[0];
  }
  const double reciprocal = 1.0 / period;
  const double sine = std::sin(reciprocal * pi);
  double fourth = sine * sine;
  fourth = fourth * fourth;
  return 0.0625 / fourth;
}

std::optional<double> periodOfLambda(double lambda) {
  if (!(lambda >= 0.0625) || std::isinf(lambda)) return std::nullopt;
  // Lambda 1 has fourth root 0.5 here, whose arcsine is pi / 6, so the period is 6.
  return pi / std::asin(std::sqrt(std::sqrt(0.0625 / lambda)));
}

double ravnUhligLambda(double perYear, double power) {
  if (refusalOfPerYear(perYear, power)) return std::nan("");
  return 1600.0 * std::pow(perYear / 4.0, power);
}

std::optional<double> perYearOfStepDays(double days) {
  if (!(days > 0.0) || days > 400.0) return std::nullopt;
  // The limit of 400 days keeps the result at 1 or more: 365.25 / 400 is 0.91, which rounds to 1.
  return std::round(365.25 / days);
}

std::optional<std::string> refusalOfPerYear(double perYear, double power) {
  if (!(perYear > 0.0) || std::isinf(perYear)) {
    return std::string("observations per year must be a finite number greater than 0");
  }
  if (!std::isfinite(power)) return std::string("the power must be a finite number");
  return std::nullopt;
}

}  // namespace quillane::contract
