// The joint refinement's pieces: the periodogram start's first peak, taken from the frequency
// cross-check when it formed one, is the peak it would compute itself (the same grid to the
// bit), so reusing it changes no bit of the refined fit; the greedy start finds both of two
// well separated tones; a start outside (0, pi) is not refined; the rotation table stepped
// four runs side by side has the bits of the rotation run sample after sample.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "harmonic/harmonic_model.h"
#include "harmonic/refine_harmonics.h"
#include "harmonic/rotation_table.h"
#include "frame/c_math.h"
#include "support/exact.h"

namespace quillane::testing {
namespace {

constexpr double pi = 3.141592653589793;

std::vector<double> cycles(std::int32_t n, double noise) {
  std::vector<double> x(static_cast<std::size_t>(n));
  std::uint64_t state = 99;
  for (std::int32_t k = 0; k < n; ++k) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    x[k] = 5.0 + 3.0 * std::cos(2.0 * pi * k / 20.0) + 0.8 * std::sin(1.3 * k) +
           noise * (static_cast<double>(state >> 11) * 0x1p-53 - 0.5);
  }
  return x;
}

struct Refined {
  std::vector<double> frequencies, cosines, sines;
  RefinedModel fit;
};

Refined refine(const std::vector<double>& x, std::int32_t h, const double* iteration,
               std::int64_t firstPeakBin) {
  const auto n = static_cast<std::int32_t>(x.size());
  std::vector<double> scratch(static_cast<std::size_t>(refinementScratchLength(n, h)));
  std::vector<double> spare(3 * static_cast<std::size_t>(h));
  Refined r{std::vector<double>(h), std::vector<double>(h), std::vector<double>(h), {}};
  const RefinementProblem problem{n, h, x.data(), nullptr, scratch.data(), firstPeakBin};
  r.fit = refineFromStarts(problem, iteration, r.frequencies.data(), r.cosines.data(),
                           r.sines.data(), spare.data());
  return r;
}

// The table as its contract states it, one sample after another.
std::vector<double> rotationOneByOne(double w, std::int32_t count) {
  std::vector<double> out(2 * static_cast<std::size_t>(count));
  const double cw = cosine(w), sw = sine(w);
  double c = 1.0, s = 0.0;
  for (std::int32_t k = 0; k < count; ++k) {
    if (k % rotationSeedSpan == 0) {
      c = cosine(static_cast<double>(k) * w);
      s = sine(static_cast<double>(k) * w);
    } else {
      const double next = c * cw - s * sw;
      s = s * cw + c * sw;
      c = next;
    }
    out[2 * k] = c;
    out[2 * k + 1] = s;
  }
  return out;
}

// Counts around every multiple of the four runs stepped together (and the tail that runs one
// after another), written with the stride of three harmonics into the columns of the second,
// whose neighbours stay untouched.
TEST(RotationTable, RunsSideBySideGiveTheBitsOfOneRun) {
  constexpr std::int64_t stride = 6;
  for (const double w : {1e-3, 0.7, 2.9, pi - 1e-9}) {
    for (const std::int32_t count : {0, 1, 2, 31, 32, 33, 100, 127, 128, 129, 159, 160, 161, 255,
                                     256, 257, 300, 383, 384, 385, 1000}) {
      SCOPED_TRACE("w " + std::to_string(w) + ", count " + std::to_string(count));
      const std::vector<double> expected = rotationOneByOne(w, count);
      std::vector<double> table(stride * static_cast<std::size_t>(count) + 2, -7.0);
      fillRotationTable(w, count, table.data() + 2, stride);
      for (std::int32_t k = 0; k < count; ++k) {
        EXPECT_SAME_BITS(table[2 + stride * k], expected[2 * k]);
        EXPECT_SAME_BITS(table[3 + stride * k], expected[2 * k + 1]);
        EXPECT_EQ(table[stride * k], -7.0);
        EXPECT_EQ(table[stride * k + 4], -7.0);
      }
    }
  }
}

TEST(RefineHarmonics, ReusedCrossCheckPeakChangesNoBit) {
  // A long clean record: the iteration from omega 0 stops at once and the cross-check forms
  // the periodogram of the first harmonic's residual.
  const std::vector<double> x = cycles(4096, 0.0);
  const auto n = static_cast<std::int32_t>(x.size());
  std::vector<double> model(x.size());
  std::vector<HarmonicTrace> traces(2);
  buildHarmonicModel(n, 2, 1e-6, x.data(), model.data(), traces.data());
  ASSERT_GT(traces[0].check.peakBin, 0);
  std::vector<double> scratch(static_cast<std::size_t>(refinementScratchLength(n, 2)));
  double given[2], own[2];
  ASSERT_TRUE(periodogramStart({n, 2, x.data(), nullptr, scratch.data(), traces[0].check.peakBin},
                               given));
  ASSERT_TRUE(periodogramStart({n, 2, x.data(), nullptr, scratch.data(), -1}, own));
  EXPECT_SAME_BITS(given[0], own[0]);
  EXPECT_SAME_BITS(given[1], own[1]);
  const double iteration[2] = {traces[0].frequency, traces[1].frequency};
  for (const double* start : {static_cast<const double*>(nullptr), iteration}) {
    const Refined reused = refine(x, 2, start, traces[0].check.peakBin);
    const Refined computed = refine(x, 2, start, -1);
    ASSERT_TRUE(reused.fit.refined && computed.fit.refined);
    EXPECT_SAME_BITS(reused.fit.rss, computed.fit.rss);
    EXPECT_SAME_BITS(reused.fit.constant, computed.fit.constant);
    for (int h = 0; h < 2; ++h) {
      EXPECT_SAME_BITS(reused.frequencies[h], computed.frequencies[h]);
      EXPECT_SAME_BITS(reused.cosines[h], computed.cosines[h]);
      EXPECT_SAME_BITS(reused.sines[h], computed.sines[h]);
    }
  }
}

TEST(RefineHarmonics, PeriodogramStartFindsBothTones) {
  const std::vector<double> x = cycles(500, 0.2);
  std::vector<double> scratch(static_cast<std::size_t>(refinementScratchLength(500, 2)));
  double start[2];
  const RefinementProblem problem{500, 2, x.data(), nullptr, scratch.data()};
  ASSERT_TRUE(periodogramStart(problem, start));
  // Within a grid spacing (2 pi / 1024) of the tones at 2 pi / 20 and 1.3.
  EXPECT_NEAR(start[0], 2.0 * pi / 20.0, 2.0 * pi / 1024.0);
  EXPECT_NEAR(start[1], 1.3, 2.0 * pi / 1024.0);
  const Refined r = refine(x, 2, nullptr, -1);
  ASSERT_TRUE(r.fit.refined);
  EXPECT_NEAR(r.frequencies[0], 2.0 * pi / 20.0, 1e-4);
  EXPECT_NEAR(r.frequencies[1], 1.3, 1e-3);
  EXPECT_NEAR(r.fit.constant, 5.0, 0.05);
}

TEST(RefineHarmonics, StartOutsideTheBandIsNotRefined) {
  const std::vector<double> x = cycles(64, 0.1);
  std::vector<double> scratch(static_cast<std::size_t>(refinementScratchLength(64, 1)));
  const RefinementProblem problem{64, 1, x.data(), nullptr, scratch.data()};
  for (double w : {0.0, -0.5, pi, 4.0, std::nan("")}) {
    double frequency = w, a = 7.0, b = 7.0;
    EXPECT_FALSE(refineHarmonics(problem, &frequency, &a, &b).refined) << w;
    EXPECT_EQ(a, 7.0);
  }
}

}  // namespace
}  // namespace quillane::testing
