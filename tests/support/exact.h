// Shared test helpers: exact bit comparison of doubles, and caller arrays with guard elements.
#ifndef QUILLANE_TESTS_SUPPORT_EXACT_H
#define QUILLANE_TESTS_SUPPORT_EXACT_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/bits.h"

namespace quillane::testing {

inline std::string describe(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (%a)", value, value);
  return text;
}

// Passes when both doubles have the same 64-bit pattern (so NaN payloads and signed zeros count).
inline ::testing::AssertionResult sameBits(const char* actualText, const char* expectedText,
                                           double actual, double expected) {
  if (bitsOf(actual) == bitsOf(expected)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << actualText << " is " << describe(actual) << ", "
                                       << expectedText << " is " << describe(expected);
}

#define EXPECT_SAME_BITS(actual, expected) \
  EXPECT_PRED_FORMAT2(::quillane::testing::sameBits, actual, expected)

// A caller array of `size` doubles with `guard` elements either side, all filled with a
// recognisable signalling-NaN pattern, so that a test sees any write outside the extent.
class GuardedArray {
 public:
  static constexpr std::uint64_t sentinelBits = 0x7ff4dead0000beefULL;
  static constexpr std::size_t guard = 8;

  explicit GuardedArray(std::size_t size) : size_(size), storage_(size + 2 * guard) {
    fill(sentinel());
  }
  GuardedArray(std::initializer_list<double> values) : GuardedArray(values.size()) {
    std::size_t i = 0;
    for (double v : values) data()[i++] = v;
  }

  static double sentinel() { return fromBits(sentinelBits); }

  double* data() { return storage_.data() + guard; }
  const double* data() const { return storage_.data() + guard; }
  double& operator[](std::size_t i) { return data()[i]; }
  double operator[](std::size_t i) const { return data()[i]; }
  std::size_t size() const { return size_; }

  void fill(double value) {
    for (double& v : storage_) v = value;
  }

  // True when no element outside [0, size) has been written.
  bool guardsIntact() const {
    for (std::size_t i = 0; i < guard; ++i) {
      if (bitsOf(storage_[i]) != sentinelBits) return false;
      if (bitsOf(storage_[guard + size_ + i]) != sentinelBits) return false;
    }
    return true;
  }

  // The whole storage, guards included, for before/after comparison.
  std::vector<std::uint64_t> snapshot() const {
    std::vector<std::uint64_t> bits;
    bits.reserve(storage_.size());
    for (double v : storage_) bits.push_back(bitsOf(v));
    return bits;
  }

 private:
  std::size_t size_;
  std::vector<double> storage_;
};

}  // namespace quillane::testing

#endif  // QUILLANE_TESTS_SUPPORT_EXACT_H
