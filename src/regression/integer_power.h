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

// powers[k] = integerPower(x, k) for k = 1 .. MaxExponent, bit for bit, with one
// multiplication per exponent. The base of integerPower after i squarings is the same value
// b_i = b_{i-1} b_{i-1} (b_0 = x) whatever the exponent, so the squarings are formed once. And
// the rule multiplies the factors of the set bits in ascending order, so with t the highest set
// bit of k, the result before its last factor is exactly the rule's result for k - 2^t: hence
// x^k = x^(k - 2^t) b_t, and x^(2^t) = 1 b_t = b_t (a product with 1 is exact).
template <int MaxExponent>
inline void integerPowers(double x, double (&powers)[MaxExponent + 1]) {
  static_assert(MaxExponent >= 0 && MaxExponent < 32, "exponent range");
  double squaring = x;  // b_t for the current highest bit t
  int bit = 1;          // 2^t
#if defined(__GNUC__)
#pragma GCC unroll 32
#endif
  for (int k = 1; k <= MaxExponent; ++k) {
    if (k == 2 * bit) {
      squaring = squaring * squaring;
      bit = k;
    }
    powers[k] = k == bit ? squaring : powers[k - bit] * squaring;
  }
}

}  // namespace quillane

#endif  // QUILLANE_REGRESSION_INTEGER_POWER_H
