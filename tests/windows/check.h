// The Windows host's minimal checking: each failed check prints where and why and is counted;
// the program's exit status is the number of failures (0 is success).
#ifndef QUILLANE_TESTS_WINDOWS_CHECK_H
#define QUILLANE_TESTS_WINDOWS_CHECK_H

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "support/bits.h"

namespace quillane::windows_host {

inline int& failureCount() {
  static int count = 0;
  return count;
}

inline bool check(bool passed, const char* file, int line, const char* what) {
  if (!passed) {
    ++failureCount();
    std::printf("%s:%d: FAILED: %s\n", file, line, what);
  }
  return passed;
}

using quillane::testing::bitsOf;
using quillane::testing::fromBits;

}  // namespace quillane::windows_host

#define CHECK(condition) ::quillane::windows_host::check((condition), __FILE__, __LINE__, #condition)

#endif  // QUILLANE_TESTS_WINDOWS_CHECK_H
