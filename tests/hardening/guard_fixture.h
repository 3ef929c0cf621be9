// The guard-page tests run once with every extent flush against the page after it and once
// flush against the page before it.
#ifndef QUILLANE_TESTS_HARDENING_GUARD_FIXTURE_H
#define QUILLANE_TESTS_HARDENING_GUARD_FIXTURE_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/guard_page.h"

namespace quillane::hardening {

using testing::describeCall;
using testing::GuardedExtent;
using testing::guardedCounts;
using testing::GuardSide;
using testing::sampleValue;
using testing::sideName;

class GuardPage : public ::testing::TestWithParam<GuardSide> {
 protected:
  GuardSide side() const { return GetParam(); }
};

inline std::string guardSideLabel(const ::testing::TestParamInfo<GuardSide>& info) {
  return info.param == GuardSide::after ? "After" : "Before";
}


}  // namespace quillane::hardening

// Found by argument-dependent lookup, so it lives with GuardSide.
namespace quillane::testing {
inline void PrintTo(GuardSide side, std::ostream* out) { *out << "guard " << sideName(side); }
}  // namespace quillane::testing

#define QUILLANE_GUARD_BOTH_SIDES(Fixture)                                                  \
  INSTANTIATE_TEST_SUITE_P(, Fixture,                                                       \
                           ::testing::Values(::quillane::hardening::GuardSide::after,       \
                                             ::quillane::hardening::GuardSide::before),     \
                           ::quillane::hardening::guardSideLabel)

#endif  // QUILLANE_TESTS_HARDENING_GUARD_FIXTURE_H
