// Every window kernel built (skipped where this processor cannot run it), held bit for bit to
// the one-window-at-a-time evaluation that the streams use (any NaN matches any NaN): rolling
// bands about a centre and about the window mean, and the regression channel of every degree,
// on lengths that leave part-filled groups and cross the passes of windowChunk windows, with
// awkward values and series far from 0.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "bands/rolling_bands.h"
#include "bands/window_kernels.h"
#include "frame/c_math.h"
#include "frame/working_storage.h"
#include "perf_equivalence/random_inputs.h"
#include "regression/channel_filter.h"
#include "regression/rolling_channel.h"
#include "support/built_kernel_test.h"
#include "trend/lane_kernels.h"

namespace quillane::testing {
namespace {

// Runs rollingBands and rollingChannel over batches of random series laid end to end, then
// recomputes the full windows singly and compares. The outputs start out filled with 7.0, so a
// place a call must leave alone can be checked afterwards as well as a value it must write. Line
// and sigma are compared with the reference first; the band pairs are then derived from those
// checked values. The last test ties the list of window kernels to that of the lane kernels.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Mostly around a few groups of the widest kernel, some across several passes.
std::int32_t randomLength(RandomInputs& random) {
  switch (random.integer(0, 2)) {
    case 0: return random.integer(1, 80);
    case 1: return random.integer(81, 400);
    // The 50 beyond three passes lets a series end in a short pass after several full ones.
    default: return random.integer(401, 3 * windowChunk + 50);
  }
}

// Needs least <= n. The callers ensure it: the bands pass 1, and the channel passes degree + 1
// with degree at most n - 1.
std::int32_t randomWindow(RandomInputs& random, std::int32_t n, std::int32_t least) {
  // Short windows leave many window positions in a series; the other draw reaches up to w = n,
  // where a single window fits.
  if (random.chance(0.7)) return random.integer(least, std::min(n, least + 40));
  return random.integer(least, n);
}

// seriesCount series of n values, some far from 0 with small steps (where a window's spread
// is a few units in the last place of its values).
std::vector<double> randomSeries(RandomInputs& random, std::int32_t n, std::int32_t count) {
  std::vector<double> values;
  for (std::int32_t k = 0; k < count; ++k) {
    std::vector<double> one = random.series(n, random.chance(0.3) ? 0.02 : 0.0);
    if (random.chance(0.2)) {
      // v / (1 + |v|) lies within -1 and 1 for finite v, so the values stay within 0.01 of a
      // million: v = 3 gives 1000000.0075. An infinite v becomes NaN.
      for (double& v : one) v = 1e6 + 1e-2 * v / (1.0 + std::abs(v));
    }
    values.insert(values.end(), one.begin(), one.end());
  }
  return values;
}

// Upper and lower hold one block of `size` values per pair, one after another. The pointers from
// view() refer to these vectors, so the object must outlive the call that writes through them.
struct Outputs {
  std::vector<double> line, slope, sigma, upper, lower;
  Outputs(std::size_t size, std::int32_t pairs)
      : line(size, 7.0), slope(size, 7.0), sigma(size, 7.0), upper(size * pairs, 7.0),
        lower(size * pairs, 7.0) {}
  WindowedOutputs view() {
    return {line.data(), slope.data(), sigma.data(), upper.data(), lower.data()};
  }
};

// The band pairs of a point from its line and sigma, as every windowed indicator draws them.
void expectPairs(const Outputs& got, std::size_t at, std::size_t stride, const double* factors,
                 std::int32_t pairs, const std::string& where) {
  for (std::int32_t p = 0; p < pairs; ++p) {
    const double offset = factors[p] * got.sigma[at];
    // With two series of 10 values the stride is 20, so pair 2 of the point at 13 is in slot 53.
    const std::size_t slot = p * stride + at;
    // A pair whose factor is not above 0 must still hold the fill value.
    const double upper = factors[p] > 0.0 ? got.line[at] + offset : 7.0;
    const double lower = factors[p] > 0.0 ? got.line[at] - offset : 7.0;
    ASSERT_TRUE(sameValue(got.upper[slot], upper)) << where << ", pair " << p;
    ASSERT_TRUE(sameValue(got.lower[slot], lower)) << where << ", pair " << p;
  }
}

using WindowKernelTest = BuiltKernelTest<WindowKernel, builtWindowKernel, builtWindowKernelCount>;

TEST_P(WindowKernelTest, BandsEachWindowAsOneAtATime) {
  const WindowKernel& kernel = kernelUnderTest();
  RandomInputs random(0x5b1d0e5);
  // The disabled pair sits between two enabled ones, so pair 2 must keep its own block rather than
  // move up into the unused one.
  const double factors[] = {2.0, 0.0, 0.5};
  for (int round = 0; round < 200; ++round) {
    const std::int32_t n = randomLength(random), count = random.integer(1, 3);
    const std::int32_t w = randomWindow(random, n, 1);
    const std::vector<double> x = randomSeries(random, n, count);
    const bool centred = random.chance(0.5);
    std::vector<double> centre(x.size());
    // A NaN centre makes the squared deviation at its place NaN, which reaches every window that
    // covers it.
    for (double& c : centre) c = random.chance(0.01) ? nan : random.ordinary();
    const std::size_t size = x.size();
    Outputs got(size, 3);
    rollingBands(n, count, w, 3, factors, x.data(), centred ? centre.data() : nullptr, got.view(),
                 kernel);
    for (std::int32_t k = 0; k < count; ++k) {
      const double* xs = x.data() + k * n;
      std::vector<double> squares(static_cast<std::size_t>(n));
      for (std::int32_t j = 0; j < n; ++j) {
        // Each deviation is taken from the centre at its own index j, not from the centre at the
        // window's end. These squares are used only when centred.
        const double d = xs[j] - centre[k * n + j];
        squares[j] = d * d;
      }
      // The first full window ends at w - 1, and the window ending at i starts at i - w + 1: with
      // w = 5, i = 4 covers 0 to 4.
      for (std::int32_t i = w - 1; i < n; ++i) {
        double line, variance;
        if (centred) {
          line = centre[k * n + i];
          variance = windowVariance(windowSquareSum(squares.data() + i - w + 1, w, 0.0), w);
        } else {
          const MeanVariance<double> m = windowMeanVariance(xs + i - w + 1, w, 0.0);
          line = m.mean;
          variance = m.variance;
        }
        const std::size_t at = static_cast<std::size_t>(k) * n + i;
        const std::string where = "round " + std::to_string(round) + ", n " +
                                  std::to_string(n) + ", w " + std::to_string(w) + ", series " +
                                  std::to_string(k) + ", index " + std::to_string(i);
        ASSERT_TRUE(sameValue(got.line[at], line)) << where;
        ASSERT_TRUE(sameValue(got.sigma[at], squareRoot(variance))) << where;
        expectPairs(got, at, size, factors, 3, where);
      }
    }
    EXPECT_EQ(got.slope, std::vector<double>(size, 7.0)) << "the bands have no slope";
  }
}

TEST_P(WindowKernelTest, ChannelEachWindowAsOneAtATime) {
  const WindowKernel& kernel = kernelUnderTest();
  RandomInputs random(0xc4a22e1);
  const double factors[] = {1.0, 2.5};
  for (int round = 0; round < 150; ++round) {
    const std::int32_t n = randomLength(random), count = random.integer(1, 3);
    // A fit of this degree has degree + 1 coefficients, so the window needs at least that many
    // values; the cap at n - 1 keeps such a window within the series.
    const std::int32_t degree = random.integer(0, std::min(maxChannelDegree, n - 1));
    const std::int32_t w = randomWindow(random, n, degree + 1);
    const bool wantSigma = random.chance(0.7);
    const std::vector<double> x = randomSeries(random, n, count);
    const std::size_t size = x.size();
    Outputs got(size, 2);
    WindowedOutputs out = got.view();
    // Without sigma the call gets no pairs and null for sigma, upper and lower, so only line and
    // slope are asked for.
    if (!wantSigma) out = {out.line, out.slope, nullptr, nullptr, nullptr};
    rollingChannel(n, count, w, degree, wantSigma ? 2 : 0, factors, x.data(), out, kernel);

    std::vector<double> storage(static_cast<std::size_t>(channelFilterDoubles(w, degree) +
                                                         channelScratchDoubles(w, degree)));
    double* basis = storage.data();
    // One block holds the basis, the two weight rows and the scratch in turn. With w = 10 and
    // degree 2 the basis takes 30 doubles, last starts at 30, slope at 40 and the scratch at 50.
    double* last = basis + std::int64_t{w} * (degree + 1);
    double* slope = last + w;
    buildChannelFilter(w, degree, slope + w, basis, last, slope);
    const ChannelFilter filter{w, degree + 1, basis, last, slope};
    for (std::int32_t k = 0; k < count; ++k) {
      for (std::int32_t i = w - 1; i < n; ++i) {
        // The reference is given the window's first value, while its result belongs to the
        // window's last index, i.
        const ChannelPoint<double> p =
            evaluateChannelWindows(filter, x.data() + k * n + i - w + 1, wantSigma, 0.0);
        const std::size_t at = static_cast<std::size_t>(k) * n + i;
        const std::string where = "round " + std::to_string(round) + ", n " +
                                  std::to_string(n) + ", w " + std::to_string(w) + ", degree " +
                                  std::to_string(degree) + ", series " + std::to_string(k) +
                                  ", index " + std::to_string(i);
        ASSERT_TRUE(sameValue(got.line[at], p.fitted)) << where;
        ASSERT_TRUE(sameValue(got.slope[at], p.slope)) << where;
        if (wantSigma) {
          ASSERT_TRUE(sameValue(got.sigma[at], squareRoot(p.variance))) << where;
          expectPairs(got, at, size, factors, 2, where);
        }
      }
    }
    if (!wantSigma) {
      EXPECT_EQ(got.sigma, std::vector<double>(size, 7.0)) << "round " << round;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryBuiltKernel, WindowKernelTest,
                         ::testing::ValuesIn(WindowKernelTest::indices()),
                         WindowKernelTest::kernelName);

// The kernel a call chooses is the one of the trend's lanes: both registries read one list.
TEST(WindowKernelRegistry, OneKernelForEachLaneKernel) {
  // Must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(builtWindowKernelCount(), builtLaneKernelCount());
  for (int i = 0; i < builtWindowKernelCount(); ++i) {
    EXPECT_STREQ(builtWindowKernel(i).name, builtLaneKernel(i).name);
    // A full pass then divides into whole groups of lanes, so a part-filled group can arise only
    // in a pass shorter than windowChunk.
    EXPECT_EQ(windowChunk % builtWindowKernel(i).bandLanes, 0);
    EXPECT_EQ(windowChunk % builtWindowKernel(i).channelLanes, 0);
  }
  EXPECT_STREQ(windowKernel().name, laneKernel().name);
}

}  // namespace
}  // namespace quillane::testing
