// The band routines on caller arrays flush against inaccessible pages.
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "quillane.h"
#include "guard_fixture.h"

namespace quillane::hardening {
namespace {

using GuardPageBands = GuardPage;

// Any comparison with NaN is false, so a NaN factor fails the `> 0.0` test in BandOutputs and its
// pair gets null arrays, just like a zero or negative factor.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Six output extents of n elements; a pair whose factor is not positive gets null arrays.
struct BandOutputs {
  // The test is written as `> 0.0` so that 0, -0.0, negatives and NaN fall on the same side. For
  // {nan, 2.0, nan} just the middle pair is allocated, while INFINITY and 1e-300 both count as
  // enabled.
  BandOutputs(std::size_t n, GuardSide side, const std::array<double, 3>& factors) {
    for (std::size_t p = 0; p < 3; ++p) {
      if (factors[p] > 0.0) {
        // Upper and lower get separate extents, so running off the end of one cannot land
        // unnoticed in the other.
        upper[p] = std::make_unique<GuardedExtent>(n, side);
        lower[p] = std::make_unique<GuardedExtent>(n, side);
      }
    }
  }
  // A disabled pair has an empty pointer here, which is turned into the null argument the routine
  // receives.
  double* upperOf(std::size_t p) const { return upper[p] ? upper[p]->first() : nullptr; }
  double* lowerOf(std::size_t p) const { return lower[p] ? lower[p]->first() : nullptr; }

  // These own the extents, so pointers from upperOf and lowerOf must not be used after the
  // BandOutputs is destroyed.
  std::unique_ptr<GuardedExtent> upper[3];
  std::unique_ptr<GuardedExtent> lower[3];
};

// Both routines write to the same outputs: sigmaBands fills pairs 0 and 1, then sigma3Bands
// overwrites them and adds pair 2. No values are compared. An access outside an extent faults
// inside the call, which is why describeCall has to come before it.
void runBoth(std::int32_t n, const std::array<double, 3>& factors, const double* series,
             const double* centre, const BandOutputs& out, GuardSide side) {
  describeCall("sigmaBands(%d, %g, %g), guard %s", n, factors[0], factors[1], sideName(side));
  sigmaBands(n, factors[0], factors[1], series, centre, out.upperOf(0), out.lowerOf(0),
             out.upperOf(1), out.lowerOf(1));
  describeCall("sigma3Bands(%d, %g, %g, %g), guard %s", n, factors[0], factors[1], factors[2],
               sideName(side));
  sigma3Bands(n, factors[0], factors[1], factors[2], series, centre, out.upperOf(0),
              out.lowerOf(0), out.upperOf(1), out.lowerOf(1), out.upperOf(2), out.lowerOf(2));
}

// All pairs enabled, then each pattern of disabled pairs (0, -0, negative, NaN) given null.
TEST_P(GuardPageBands, EnabledPairsStayInTheirArraysAndDisabledOnesAreNull) {
  // sigmaBands takes just the first two factors, so {1.0, 2.0, -1.0} disables a pair for
  // sigma3Bands alone.
  const std::array<double, 3> patterns[] = {
      {1.0, 2.0, 3.0},  {0.0, 2.0, 3.0},  {1.0, -0.0, 3.0}, {1.0, 2.0, -1.0},
      {nan, 2.0, nan},  {0.0, 0.0, 0.0},  {-1.0, nan, 0.5}, {INFINITY, 1e-300, 2.0},
  };
  for (std::int32_t n : guardedCounts()) {
    const std::size_t count = static_cast<std::size_t>(n);
    GuardedExtent series(count, side());
    GuardedExtent centre(count, side(), 7);
    for (const auto& factors : patterns) {
      // Built anew for each pattern, because the factors decide which arrays exist.
      BandOutputs out(count, side(), factors);
      runBoth(n, factors, series.first(), centre.first(), out, side());
    }
  }
}

// An output that is the series or the centre, and two outputs on one array.
TEST_P(GuardPageBands, AliasedOutputsStayInTheSharedArray) {
  for (std::int32_t n : guardedCounts()) {
    const std::size_t count = static_cast<std::size_t>(n);
    GuardedExtent series(count, side());
    GuardedExtent centre(count, side(), 7);
    GuardedExtent shared(count, side());
    GuardedExtent other(count, side());
    double* s = series.first();
    double* c = centre.first();
    double* a = shared.first();
    double* b = other.first();
    describeCall("sigma3Bands(%d) upper2 == series, upper1 == centre, guard %s", n,
                 sideName(side()));
    // Here b receives both lower1 and lower2, and a receives both upper3 and lower3. The call
    // overwrites s and c, so the calls below read band values instead of the samples, which is
    // enough for a test of bounds.
    sigma3Bands(n, 1.0, 2.0, 3.0, s, c, c, b, s, b, a, a);
    describeCall("sigmaBands(%d) all outputs one array, guard %s", n, sideName(side()));
    sigmaBands(n, 1.0, 2.0, s, c, a, a, a, a);
    describeCall("sigmaBands(%d) lower1 == series == centre, guard %s", n, sideName(side()));
    sigmaBands(n, 1.0, 0.0, s, s, b, s, nullptr, nullptr);
  }
}

// valueCount <= 0 touches nothing: every array an empty extent.
TEST_P(GuardPageBands, NonPositiveCountsTouchNothing) {
  for (std::int32_t n : {0, -1, INT_MIN}) {
    GuardedExtent series(0, side());
    GuardedExtent centre(0, side());
    // The factors are positive so that no pair is skipped because of its factor; the count alone
    // must keep the routines away from the arrays.
    BandOutputs out(0, side(), {1.0, 2.0, 3.0});
    runBoth(n, {1.0, 2.0, 3.0}, series.first(), centre.first(), out, side());
  }
}

QUILLANE_GUARD_BOTH_SIDES(GuardPageBands);

}  // namespace
}  // namespace quillane::hardening
