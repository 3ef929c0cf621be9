// Caller arrays for the fuzz targets (the guarded arrays of the test suites) and the
// invariants the targets check. A broken invariant prints what broke and aborts: libFuzzer
// records the input as a crash, and the corpus replay in the test suite fails.
#ifndef QUILLANE_FUZZ_SUPPORT_FUZZ_ARRAY_H
#define QUILLANE_FUZZ_SUPPORT_FUZZ_ARRAY_H

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "support/bits.h"
#include "support/fuzz_input.h"
#include "support/guarded_array.h"

namespace quillane::fuzz {

[[noreturn]] inline void invariantBroken(const char* what) {
  std::fprintf(stderr, "quillane fuzz invariant broken: %s\n", what);
  std::abort();
}

inline void require(bool holds, const char* what) {
  if (!holds) invariantBroken(what);
}

using quillane::testing::bitsOf;
using quillane::testing::GuardedArray;
using quillane::testing::sameValue;

// Every element of the array (not the guards) from the input's doubles, in index order.
inline void fillFrom(GuardedArray& array, FuzzInput& input) {
  for (std::size_t i = 0; i < array.size(); ++i) array[i] = input.real();
}

}  // namespace quillane::fuzz

#endif  // QUILLANE_FUZZ_SUPPORT_FUZZ_ARRAY_H
