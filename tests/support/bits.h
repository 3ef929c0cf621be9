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

}  // namespace quillane::testing

#endif  // QUILLANE_TESTS_SUPPORT_BITS_H
