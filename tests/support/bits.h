// The 64-bit pattern of a double and back. Plain C++17 with no test-framework dependency, shared
// by every test host.
#ifndef QUILLANE_TESTS_SUPPORT_BITS_H
#define QUILLANE_TESTS_SUPPORT_BITS_H

#include <cstdint>
#include <cstring>

namespace quillane::testing {

inline std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline double fromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Same bits, except that any two NaNs count as equal. For results of two separately compiled
// forms of one computation: which NaN an operation with two NaN operands returns follows the
// order the compiler gave the operands of a commutative operation, so only the same code is held
// to the same NaN.
inline bool sameValue(double a, double b) {
  return bitsOf(a) == bitsOf(b) || (a != a && b != b);
}

}  // namespace quillane::testing

#endif  // QUILLANE_TESTS_SUPPORT_BITS_H
