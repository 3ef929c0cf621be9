// One worked case as the Windows host runs it and, for the last-bits comparison, the Linux
// reference dump: what the library wrote and what was expected of it.
//
// A case expects exact bits when no sine, cosine or arc cosine enters its result: its values are
// then fixed to the bit by the order of operations, on every platform. Otherwise the platform's
// C library may round those functions differently, and the case states its values to the digits
// given with them.
#ifndef QUILLANE_TESTS_WINDOWS_CASE_RESULT_H
#define QUILLANE_TESTS_WINDOWS_CASE_RESULT_H

#include <string>
#include <vector>

namespace quillane::windows_host {

// Fills caller arrays before a call, so that a slot the routine must not write is seen to be kept.
inline constexpr double untouchedValue = -0x1.badp+7;

// What a case expects of each value the library wrote.
enum class Expect {
  bits,    // the 64-bit pattern of `expected` (NaN there: any NaN)
  stated,  // within `tolerance` of `expected` (NaN there: nothing stated)
};

struct CaseResult {
  std::string name;
  Expect expect;
  std::vector<double> values;  // what the library wrote
  std::vector<double> expected;
  std::vector<double> tolerance;  // Expect::stated: how far each value may lie from its own
};

}  // namespace quillane::windows_host

#endif  // QUILLANE_TESTS_WINDOWS_CASE_RESULT_H
