#ifndef QUILLANE_REGRESSION_INTEGER_POWER_H
#define QUILLANE_REGRESSION_INTEGER_POWER_H

#include <cstdint>

namespace quillane {

// x^k for k >= 1 by square-and-multiply from the lowest bit of k: the result starts at 1 and
// takes a factor of the base for each set bit; the base is squared while higher bits remain.
// This rounding rule (not repeated multiplication) defines the regression's high-degree bits.
inline double integerPower(double x, std::int32_t k) {
  double result = 1.0;
  double base = x;
  for (std::uint32_t bits = static_cast<std::uint32_t>(k); bits != 0; bits >>= 1) {
    if ((bits & 1u) != 0) {
      result = result * base;
    }
    if ((bits >> 1) != 0) {
      base = base * base;
    }
  }
  return result;
}

}  // namespace quillane

#endif  // QUILLANE_REGRESSION_INTEGER_POWER_H
