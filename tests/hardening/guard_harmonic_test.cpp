// The harmonic model on caller arrays flush against inaccessible pages.
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

#include "quillane.h"
#include "guard_fixture.h"

namespace quillane::hardening {
namespace {

using GuardPageHarmonic = GuardPage;

// Every count with no, one and two harmonics (harmonics >= 1 needs two samples or more), and
// the tolerances that run no pass (2.0, NaN) next to a converging one.
TEST_P(GuardPageHarmonic, CalculateQuillaneDllStaysInTheSeries) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (std::int32_t n : guardedCounts()) {
    for (std::int32_t harmonics : {-1, 0, 1, 2}) {
      if (harmonics >= 1 && n < 2) continue;
      for (double tolerance : {1e-9, 2.0, nan}) {
        const std::size_t count = static_cast<std::size_t>(n);
        GuardedExtent series(count, side());
        GuardedExtent model(count, side());
        describeCall("calculateQuillaneDll(%d, %d harmonics, tolerance %g), guard %s", n,
                     harmonics, tolerance, sideName(side()));
        calculateQuillaneDll(n, harmonics, tolerance, series.first(), model.first());
      }
    }
  }
}

// Out of contract: one sample with harmonics writes NaN to model[0] and touches nothing
// beyond element 0; no samples touch nothing at all.
TEST_P(GuardPageHarmonic, TooFewSamplesStayInTheirExtent) {
  for (std::int32_t n : {0, 1}) {
    for (std::int32_t harmonics : {0, 1, 3, INT_MAX}) {
      GuardedExtent series(static_cast<std::size_t>(n), side());
      GuardedExtent model(static_cast<std::size_t>(n), side());
      describeCall("calculateQuillaneDll(%d, %d harmonics), guard %s", n, harmonics,
                   sideName(side()));
      calculateQuillaneDll(n, harmonics, 1e-9, series.first(), model.first());
    }
  }
}

TEST_P(GuardPageHarmonic, NegativeCountsFailBeforeTouchingAnything) {
  for (std::int32_t n : {-1, INT_MIN}) {
    GuardedExtent series(0, side());
    GuardedExtent model(0, side());
    describeCall("calculateQuillaneDll(%d), guard %s", n, sideName(side()));
    EXPECT_THROW(calculateQuillaneDll(n, 1, 1e-9, series.first(), model.first()),
                 std::bad_alloc);
  }
}

QUILLANE_GUARD_BOTH_SIDES(GuardPageHarmonic);

}  // namespace
}  // namespace quillane::hardening
