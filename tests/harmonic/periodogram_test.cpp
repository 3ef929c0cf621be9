// The transform and the periodogram peak behind the frequency cross-check: values against a
// direct sum, the unit roots' exact values, the tie rule, and sequences without a peak.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "harmonic/fourier_transform.h"
#include "harmonic/periodogram_peak.h"
#include "support/exact.h"

namespace quillane {
namespace {

// The exact roots of small lengths and the half-angle values: cos(pi/4) is the rounded sqrt(0.5).
TEST(UnitRoot, SmallLengths) {
  EXPECT_SAME_BITS(unitRootOf(2).cosine, -1.0);
  EXPECT_SAME_BITS(unitRootOf(2).sine, 0.0);
  EXPECT_SAME_BITS(unitRootOf(4).cosine, 0.0);
  EXPECT_SAME_BITS(unitRootOf(4).sine, 1.0);
  EXPECT_SAME_BITS(unitRootOf(8).cosine, std::sqrt(0.5));
  EXPECT_SAME_BITS(unitRootOf(8).sine, 1.0 / (2.0 * std::sqrt(0.5)));
}

// The half-angle recurrence stays within a few ulps of the true root up to long grids.
TEST(UnitRoot, CloseToTheTrueRoot) {
  for (std::int64_t length = 16; length <= (std::int64_t{1} << 30); length *= 2) {
    const double angle = 6.283185307179586 / static_cast<double>(length);
    const UnitRoot root = unitRootOf(length);
    EXPECT_NEAR(root.cosine, std::cos(angle), 4e-16) << length;
    EXPECT_NEAR(root.sine, std::sin(angle), 8e-16 * std::sin(angle) + 1e-300) << length;
  }
}

// 4 |X[k]|^2 by a direct sum in long double.
double directPower(const std::vector<double>& x, std::int64_t k) {
  const auto length = static_cast<std::int64_t>(x.size());
  long double re = 0.0L, im = 0.0L;
  for (std::int64_t j = 0; j < length; ++j) {
    const long double angle = -2.0L * 3.14159265358979323846264338327950288L *
                              static_cast<long double>((j * k) % length) / length;
    re += x[static_cast<std::size_t>(j)] * std::cos(angle);
    im += x[static_cast<std::size_t>(j)] * std::sin(angle);
  }
  return static_cast<double>(4.0L * (re * re + im * im));
}

// Peak bin and power against the direct sum, over lengths from 2 to 4096, for zero-padded
// pseudo-random sequences. The power agrees to 1e-13 relative (the recurrence twiddles lose
// about log2(length) ulps), and the bin is the direct sum's largest.
TEST(PeriodogramPeak, MatchesTheDirectSum) {
  std::uint64_t state = 12345;
  for (std::int64_t length = 2; length <= 4096; length *= 2) {
    std::vector<double> x(static_cast<std::size_t>(length), 0.0);
    for (std::int64_t j = 0; j < (length * 3 + 3) / 4; ++j) {
      state = state * 6364136223846793005u + 1442695040888963407u;
      x[static_cast<std::size_t>(j)] = static_cast<double>(state >> 11) * 0x1p-53 - 0.5;
    }
    std::int64_t bestBin = 0;
    double best = 0.0;
    for (std::int64_t k = 1; k <= length / 2; ++k) {
      const double p = directPower(x, k);
      if (p > best) best = p, bestBin = k;
    }
    std::vector<double> work = x;
    const PeriodogramPeak peak = periodogramPeak(work.data(), length);
    EXPECT_EQ(peak.bin, bestBin) << length;
    EXPECT_NEAR(peak.power, best, 1e-13 * best) << length;
  }
}

// An impulse has the same power, exactly 4, in every bin: the lowest bin, 1, wins the tie.
// An alternating sequence has all its power at the last bin, length / 2.
TEST(PeriodogramPeak, TiesGoToTheLowestBinAndTheLastBinCounts) {
  for (std::int64_t length : {2, 4, 64, 1024}) {
    std::vector<double> impulse(static_cast<std::size_t>(length), 0.0);
    impulse[0] = 1.0;
    const PeriodogramPeak flat = periodogramPeak(impulse.data(), length);
    EXPECT_EQ(flat.bin, 1) << length;
    EXPECT_SAME_BITS(flat.power, 4.0);

    std::vector<double> alternating(static_cast<std::size_t>(length));
    for (std::int64_t j = 0; j < length; ++j) alternating[j] = j % 2 == 0 ? 1.0 : -1.0;
    const PeriodogramPeak last = periodogramPeak(alternating.data(), length);
    EXPECT_EQ(last.bin, length / 2) << length;
    EXPECT_SAME_BITS(last.power, 4.0 * static_cast<double>(length) * length);
  }
}

// A zero or NaN sequence has no peak: bin 0, power 0.
TEST(PeriodogramPeak, NoPeakInZeroOrNaN) {
  for (double value : {0.0, std::numeric_limits<double>::quiet_NaN()}) {
    std::vector<double> x(64, value);
    const PeriodogramPeak peak = periodogramPeak(x.data(), 64);
    EXPECT_EQ(peak.bin, 0);
    EXPECT_SAME_BITS(peak.power, 0.0);
  }
}

}  // namespace
}  // namespace quillane
