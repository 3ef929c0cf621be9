// sigmaBands and sigma3Bands: worked cases, the divisor N + 1, enabled and disabled pairs,
// non-finite factors and inputs, and counts that touch nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "bands/band_calls.h"

namespace quillane::testing {
namespace {

using vectors::BandsCase;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Factors that disable a pair: a plain `factor > 0` test is false for all of them.
constexpr double disablingFactors[] = {0.0, -0.0, -1.0, -inf, nan,
                                       -std::numeric_limits<double>::denorm_min()};

class WorkedBands : public ::testing::TestWithParam<BandsCase> {};

// Runs a worked case and checks every output: enabled pairs to the bit at 0 .. N-1, nothing
// outside, disabled pairs untouched, inputs unchanged.
void expectWorkedCase(const BandsCase& c, int pairs, const double* factors) {
  const auto n = static_cast<std::size_t>(c.valueCount);
  GuardedArray series(n), centre(n);
  for (std::size_t i = 0; i < n; ++i) {
    series[i] = c.series[i];
    centre[i] = c.centre[i];
  }
  const auto seriesBefore = series.snapshot();
  const auto centreBefore = centre.snapshot();
  BandOutputs outputs(n);
  const auto untouched = outputs.arrays[0].snapshot();

  callBands(pairs, c.valueCount, factors, series.data(), centre.data(), outputs.pointers());

  for (int slot = 0; slot < maxBandOutputs; ++slot) {
    const GuardedArray& out = outputs.arrays[slot];
    const bool written = slot / 2 < pairs && c.enabled[slot / 2];
    if (!written) {
      EXPECT_EQ(out.snapshot(), untouched) << "output " << slot << " was touched";
      continue;
    }
    EXPECT_TRUE(out.guardsIntact()) << "output " << slot;
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_SAME_BITS(out[i], expectedBand(c, slot, static_cast<int>(i)))
          << "output " << slot << ", element " << i;
    }
  }
  EXPECT_EQ(series.snapshot(), seriesBefore);
  EXPECT_EQ(centre.snapshot(), centreBefore);
}

TEST_P(WorkedBands, WritesEnabledPairsExactly) {
  const BandsCase& c = GetParam();
  expectWorkedCase(c, c.pairs, c.factors);
}

// A disabled pair's arrays are neither read nor written, so null is a valid address for them.
TEST_P(WorkedBands, AcceptsNullForDisabledPairs) {
  const BandsCase& c = GetParam();
  const auto n = static_cast<std::size_t>(c.valueCount);
  BandOutputs outputs(n);
  BandOutputPointers out = outputs.pointers();
  for (int p = 0; p < vectors::maxBandPairs; ++p) {
    if (p >= c.pairs || !c.enabled[p]) out[2 * p] = out[2 * p + 1] = nullptr;
  }
  callBands(c.pairs, c.valueCount, c.factors, c.series, c.centre, out);
  for (int slot = 0; slot < maxBandOutputs; ++slot) {
    if (out[slot] == nullptr) continue;
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_SAME_BITS(out[slot][i], expectedBand(c, slot, static_cast<int>(i)));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bands, WorkedBands, ::testing::ValuesIn(vectors::bandsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// sigma3Bands with its third pair disabled writes exactly what sigmaBands writes, and
// sigmaBands writes the first two pairs of sigma3Bands.
TEST(Sigma3Bands, ThirdPairDisabledMatchesTwoPairs) {
  for (const BandsCase& c : vectors::bandsCases) {
    if (c.enabled[2]) continue;
    SCOPED_TRACE(c.name);
    for (double factor3 : disablingFactors) {
      SCOPED_TRACE(describe(factor3));
      const double factors[] = {c.factors[0], c.factors[1], factor3};
      expectWorkedCase(c, 3, factors);
    }
    expectWorkedCase(c, 2, c.factors);
  }
}

// With every deviation 1 and the centre 0, S = N and upper1[i] = sigma = sqrt(N / (N + 1)):
// the divisor is N + 1, not N (which would give 1) and not N - 1.
TEST(SigmaBands, DivisorIsCountPlusOne) {
  for (std::int32_t n = 1; n <= 9; ++n) {
    SCOPED_TRACE(n);
    const std::vector<double> series(static_cast<std::size_t>(n), 1.0);
    const std::vector<double> centre(static_cast<std::size_t>(n), 0.0);
    std::vector<double> upper(series.size()), lower(series.size());
    sigmaBands(n, 1.0, 0.0, series.data(), centre.data(), upper.data(), lower.data(), nullptr,
               nullptr);
    const double sigma = std::sqrt(static_cast<double>(n) / static_cast<double>(n + 1));
    for (std::size_t i = 0; i < series.size(); ++i) {
      EXPECT_SAME_BITS(upper[i], sigma);
      EXPECT_SAME_BITS(lower[i], -sigma);
    }
  }
}

// Each pair in turn disabled by each disabling factor, the other pairs enabled with factors
// 1 and 2: the disabled pair's arrays keep their contents, the others get the worked values.
TEST(Sigma3Bands, DisabledPairIsNeverTouched) {
  const BandsCase& c = bandsCase("ThreePairsAllEnabled");  // sigma exactly 1
  for (int disabled = 0; disabled < 3; ++disabled) {
    for (double bad : disablingFactors) {
      SCOPED_TRACE(::testing::Message() << "pair " << disabled + 1 << ", " << describe(bad));
      BandsCase adjusted = c;
      adjusted.factors[disabled] = bad;
      adjusted.enabled[disabled] = false;
      expectWorkedCase(adjusted, 3, adjusted.factors);
    }
  }
}

struct NonFiniteCase {
  const char* name;
  double factor;
  double series[3];
  double centre[3];
  double upper, lower;  // expected at every element; NaN means any NaN
};

// sigma > 0 with a factor of +infinity enables the pair with an infinite offset; sigma = 0
// gives infinity * 0 = NaN. A NaN input makes sigma NaN, an infinite difference makes it
// infinite. Series equal to centre gives sigma = 0 and bands equal to the centre.
constexpr NonFiniteCase nonFiniteCases[] = {
    {"InfiniteFactor", inf, {1, 2, 3}, {0, 0, 0}, inf, -inf},
    {"InfiniteFactorZeroSigma", inf, {1, 1, 1}, {1, 1, 1}, nan, nan},
    {"NaNInSeries", 1.0, {1, 2, nan}, {1, 1, 1}, nan, nan},
    {"NaNInCentre", 1.0, {1, 2, 3}, {nan, 1, 1}, nan, nan},
    {"InfiniteDifference", 1.0, {1, inf, 3}, {5, 5, 5}, inf, -inf},
    {"SeriesEqualsCentre", 2.0, {5, 5, 5}, {5, 5, 5}, 5.0, 5.0},
};

TEST(SigmaBands, NonFiniteFactorsAndInputs) {
  for (const NonFiniteCase& c : nonFiniteCases) {
    SCOPED_TRACE(c.name);
    double upper[3], lower[3];
    sigmaBands(3, c.factor, 0.0, c.series, c.centre, upper, lower, nullptr, nullptr);
    for (int i = 0; i < 3; ++i) {
      if (std::isnan(c.upper)) {
        EXPECT_TRUE(std::isnan(upper[i]) && std::isnan(lower[i])) << i;
      } else {
        EXPECT_SAME_BITS(upper[i], c.upper);
        EXPECT_SAME_BITS(lower[i], c.lower);
      }
    }
  }
}

// N <= 0 reads and writes nothing: every address may be null.
TEST(SigmaBands, NonPositiveCountTouchesNothing) {
  for (std::int32_t n : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(n);
    sigmaBands(n, 1.0, 2.0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    sigma3Bands(n, 1.0, 2.0, 3.0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr);
  }
}

}  // namespace
}  // namespace quillane::testing
