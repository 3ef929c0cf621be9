// quillane_harmonic_components on caller arrays flush against inaccessible pages: the series,
// the model and the records of exactly `harmonics` harmonics.
#include <cmath>
#include <cstdint>
#include <limits>

#include "quillane_toolkit.h"
#include "guard_fixture.h"

namespace quillane::hardening {
namespace {

using GuardPageHarmonicToolkit = GuardPage;

// The record table is allocated as doubles, so its length is the number of harmonics times this
// factor.
constexpr std::size_t recordDoubles = sizeof(quillane_harmonic_component) / sizeof(double);
// Without this the division could round down and make the extent shorter than the table, so that a
// correct call would fault. A 28-byte record, for example, would be counted as three 8-byte
// doubles, or 24 bytes.
static_assert(sizeof(quillane_harmonic_component) % sizeof(double) == 0,
              "a record is a whole number of doubles");

// Tolerances of 2.0 and NaN are not argument errors: the call must return QUILLANE_OK for them as
// it does for 1e-9.
TEST_P(GuardPageHarmonicToolkit, ComponentsStayInTheirArrays) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (std::int32_t n : guardedCounts()) {
    for (std::int32_t harmonics : {0, 1, 2}) {
      if (harmonics >= 1 && n < 2) continue;
      for (double tolerance : {1e-9, 2.0, nan}) {
        const auto count = static_cast<std::size_t>(n);
        GuardedExtent series(count, side());
        GuardedExtent model(count, side());
        // Sized for exactly `harmonics` records, so one record too many leaves the extent; for
        // zero harmonics it is empty.
        GuardedExtent records(static_cast<std::size_t>(harmonics) * recordDoubles, side());
        describeCall("quillane_harmonic_components(%d, %d harmonics, tolerance %g), guard %s", n,
                     harmonics, tolerance, sideName(side()));
        EXPECT_EQ(quillane_harmonic_components(
                      n, harmonics, tolerance, series.first(), model.first(),
                      reinterpret_cast<quillane_harmonic_component*>(records.first())),
                  QUILLANE_OK);
      }
    }
  }
}

// Refused calls read and write nothing: every array starts on a guard page.
TEST_P(GuardPageHarmonicToolkit, RefusalsTouchNothing) {
  // One set of empty extents serves all three counts, since a refused call must leave nothing
  // behind.
  GuardedExtent series(0, side()), model(0, side()), records(0, side());
  auto* none = reinterpret_cast<quillane_harmonic_component*>(records.first());
  // The count 1 is the boundary case: one harmonic needs two samples, so it is refused just like 0
  // and -1.
  for (std::int32_t n : {-1, 0, 1}) {
    describeCall("quillane_harmonic_components(%d, 1 harmonic), guard %s", n, sideName(side()));
    EXPECT_EQ(quillane_harmonic_components(n, 1, 1e-9, series.first(), model.first(), none),
              QUILLANE_ERROR_ARGUMENT);
  }
}

QUILLANE_GUARD_BOTH_SIDES(GuardPageHarmonicToolkit);

}  // namespace
}  // namespace quillane::hardening
