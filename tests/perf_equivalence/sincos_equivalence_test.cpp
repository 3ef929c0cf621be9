// The compiler turns a sine and a cosine of the same argument into one call of the C library's
// sincos (the fit and the model update of the harmonic model both have such a pair). That is
// only sound where sincos gives the bits of the separate calls. glibc's sincos runs the same
// argument reduction and the same polynomial kernels as its sin and cos, and its run-time
// choice between the plain and the FMA builds is made the same way for all three, so the bits
// agree; this test holds it to that over many arguments of every magnitude, the huge ones that
// need the long-form reduction of multiples of pi/2 included, and the special values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "reference/reference_routines.h"
#include "support/exact.h"

namespace quillane::testing {
namespace {

void expectSincosMatches(double x) {
  double sine = 0.0, cosine = 0.0;
  ::sincos(x, &sine, &cosine);
  double separateSine = 0.0, separateCosine = 0.0;
  reference::separateSinCos(x, &separateSine, &separateCosine);
  ASSERT_EQ(bitsOf(sine), bitsOf(separateSine)) << describe(x);
  ASSERT_EQ(bitsOf(cosine), bitsOf(separateCosine)) << describe(x);
}

TEST(SincosEquivalence, RandomArgumentsOfEveryMagnitude) {
  std::mt19937_64 engine(0x51c05);
  std::uniform_int_distribution<std::uint64_t> anyBits;
  for (int i = 0; i < 400000; ++i) {
    const double x = fromBits(anyBits(engine));  // uniform over bit patterns: every exponent
    expectSincosMatches(x);
  }
  std::uniform_real_distribution<double> moderate(-1e6, 1e6);
  for (int i = 0; i < 400000; ++i) {
    expectSincosMatches(moderate(engine));
  }
}

TEST(SincosEquivalence, TheModelsArgumentsAndHardCases) {
  // t = k omega as the harmonic model forms it, for frequencies over (0, pi].
  std::mt19937_64 engine(0x51c06);
  std::uniform_real_distribution<double> frequency(0.0, 3.141592653589793);
  for (int f = 0; f < 40; ++f) {
    const double omega = frequency(engine);
    for (std::int32_t k = 0; k < 70000; k += 7) expectSincosMatches(static_cast<double>(k) * omega);
  }
  // Near multiples of pi/4 (the reduction's boundaries) and at the edges of the ranges.
  for (int m = -2000; m <= 2000; ++m) {
    const double x = m * 0.7853981633974483;
    expectSincosMatches(x);
    expectSincosMatches(std::nextafter(x, 1e300));
    expectSincosMatches(std::nextafter(x, -1e300));
  }
  const double specials[] = {0.0, -0.0, std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min(), 1e22, 5.319372648326541e+255,
                             std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(), 105414350.0, 2.0 * 105414350.0};
  for (double x : specials) expectSincosMatches(x);
}

}  // namespace
}  // namespace quillane::testing
