// Shared test helpers: exact bit comparison of doubles, and (support/guarded_array.h) caller
// arrays with guard elements.
#ifndef QUILLANE_TESTS_SUPPORT_EXACT_H
#define QUILLANE_TESTS_SUPPORT_EXACT_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/bits.h"
#include "support/guarded_array.h"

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

}  // namespace quillane::testing

#endif  // QUILLANE_TESTS_SUPPORT_EXACT_H
