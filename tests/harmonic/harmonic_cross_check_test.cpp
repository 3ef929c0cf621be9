// The frequency cross-check of the harmonic model: the recovery it brings (long clean records,
// tones in noise, two tones, the sunspot cycle), the cases it must leave to the bit, and the
// worked cases whose passes and values it keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "harmonic/estimate_frequency.h"
#include "harmonic/harmonic_model.h"
#include "harmonic/periodogram_peak.h"
#include "harmonic_stage.h"
#include "vectors/harmonic_recovery_vectors.h"
#include "vectors/sunspot_vectors.h"

namespace quillane {
namespace {

using vectors::RecoveryCase;

constexpr double pi = 3.141592653589793;

struct Built {
  std::vector<double> model;
  std::vector<HarmonicTrace> traces;
};

Built build(const std::vector<double>& series, std::int32_t harmonics, double tolerance,
            bool checked = true) {
  CrossCheckRule rule;
  rule.enabled = checked;
  Built b{std::vector<double>(series.size()),
          std::vector<HarmonicTrace>(static_cast<std::size_t>(harmonics))};
  buildHarmonicModel(static_cast<std::int32_t>(series.size()), harmonics, tolerance,
                     series.data(), b.model.data(), b.traces.data(), rule);
  return b;
}

// Whether some harmonic lies within half a Fourier bin, pi / N, of the frequency.
bool found(const Built& b, double frequency) {
  for (const HarmonicTrace& t : b.traces) {
    if (std::fabs(t.frequency - frequency) < pi / static_cast<double>(b.model.size())) return true;
  }
  return false;
}

class Recovery : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P(Recovery, FindsEveryToneAndTheSignal) {
  const RecoveryCase& c = GetParam();
  const std::vector<double> signal =
      vectors::recoverySignal(c, [](double x) { return std::cos(x); });
  const std::vector<double> series = vectors::recoverySeries(c, signal);
  const Built b = build(series, c.harmonics, vectors::recoveryTolerance);
  for (std::int32_t t = 0; t < c.toneCount; ++t) {
    EXPECT_TRUE(found(b, 2.0 * pi / c.tones[t].period)) << "tone " << t;
  }
  EXPECT_LE(vectors::rmsDistance(b.model, signal), c.distanceBound);
}

INSTANTIATE_TEST_SUITE_P(Harmonic, Recovery, ::testing::ValuesIn(vectors::recoveryCases),
                         testing::CaseName());

// The long clean records show the fault: from omega 0 the first step is within the tolerance,
// the iteration stops after one pass and the model is all but the mean.
TEST(Recovery, LongCleanCycleStopsAfterOnePassWithoutTheCheck) {
  const RecoveryCase& c = vectors::recoveryCases[0];
  const std::vector<double> signal =
      vectors::recoverySignal(c, [](double x) { return std::cos(x); });
  const Built defined = build(signal, 1, vectors::recoveryTolerance, false);
  EXPECT_EQ(defined.traces[0].check.passes, 1);
  EXPECT_FALSE(found(defined, 2.0 * pi / 20.0));
  const Built checked = build(signal, 1, vectors::recoveryTolerance);
  EXPECT_TRUE(checked.traces[0].check.restarted);
  EXPECT_EQ(checked.traces[0].check.passes, 1);
}

// The sunspot record: without the check six harmonics find periods of centuries and decades;
// with it the first harmonic is the solar cycle.
TEST(Recovery, SunspotCycle) {
  const std::vector<double> series(vectors::sunspotActivity,
                                   vectors::sunspotActivity + vectors::sunspotYears);
  const Built checked = build(series, 6, 1e-6);
  EXPECT_NEAR(2.0 * pi / checked.traces[0].frequency, vectors::sunspotCyclePeriod,
              vectors::sunspotCycleTolerance);
  EXPECT_TRUE(checked.traces[0].check.restarted);
  const Built one = build(series, 1, 1e-6);
  EXPECT_NEAR(vectors::crossingPeriod(one.model), vectors::sunspotCyclePeriod,
              vectors::sunspotCycleTolerance);
  const Built defined = build(series, 6, 1e-6, false);
  for (const HarmonicTrace& t : defined.traces) EXPECT_GT(2.0 * pi / t.frequency, 40.0);
}

// Random-phase tones in noise over 50 .. 20000 samples, periods from 4 to 0.3 N, at three noise
// levels (tone amplitude 1): every one is found. A fixed sample of the study in
// tools/harmonic_study, where these levels gave 100% with the check and 25-69% without.
struct NoisyTone {
  std::vector<double> series;
  double frequency;
};

std::vector<NoisyTone> noisyTones(std::uint64_t seed, int count, double noise) {
  std::mt19937_64 engine(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  vectors::RecoveryNoise deviations(seed);
  std::vector<NoisyTone> tones;
  for (int i = 0; i < count; ++i) {
    const auto n = static_cast<std::int32_t>(50.0 * std::pow(400.0, unit(engine)));
    const double period = 4.0 * std::pow(0.3 * n / 4.0, unit(engine));
    const double omega = 2.0 * pi / period, phase = 2.0 * pi * unit(engine);
    NoisyTone t{std::vector<double>(static_cast<std::size_t>(n)), omega};
    for (std::int32_t k = 0; k < n; ++k) {
      t.series[static_cast<std::size_t>(k)] =
          5.0 + std::cos(omega * k + phase) + noise * deviations.next();
    }
    tones.push_back(std::move(t));
  }
  return tones;
}

TEST(Recovery, TonesInNoiseOverLengthsAndPeriods) {
  const double noises[] = {0.1, 0.5, 1.0};
  for (int level = 0; level < 3; ++level) {
    int missed = 0;
    for (const NoisyTone& t : noisyTones(0x5eed0 + level, 40, noises[level])) {
      const Built b = build(t.series, 1, 1e-6);
      if (!found(b, t.frequency)) {
        ++missed;
        ADD_FAILURE() << "noise " << noises[level] << ", N " << t.series.size() << ", omega "
                      << t.frequency << ": found " << b.traces[0].frequency;
      }
    }
    EXPECT_EQ(missed, 0) << "noise " << noises[level];
  }
}

// Whenever the defined iteration already stands at the residual's dominant periodogram peak
// (within half a grid bin of the peak bin), the check changes nothing: the same bits, no
// restart. Tones at all noise levels up to twice the amplitude, so that both good and poor fits
// occur; the property is checked on every case that qualifies (most of the found ones).
TEST(CrossCheck, LeavesEveryFrequencyAtTheDominantPeak) {
  int qualifying = 0;
  const double noises[] = {0.0, 0.3, 1.0, 2.0};
  for (int level = 0; level < 4; ++level) {
    for (const NoisyTone& t : noisyTones(0xfeed0 + level, 60, noises[level])) {
      const auto n = static_cast<std::int32_t>(t.series.size());
      const Built defined = build(t.series, 1, 1e-6, false);
      // The residual of the first harmonic: the series less its mean, as the model holds it.
      const std::int64_t length = periodogramLength(n);
      std::vector<double> grid(static_cast<std::size_t>(length), 0.0);
      double sum = 0.0;
      for (double v : t.series) sum = sum + v;
      const double mean = sum * (1.0 / n);
      double residualSum = 0.0;
      for (double v : t.series) residualSum = residualSum + (v - mean);
      const double residualMean = residualSum * (1.0 / n);
      for (std::int32_t j = 0; j < n; ++j) grid[j] = (t.series[j] - mean) - residualMean;
      const PeriodogramPeak peak = periodogramPeak(grid.data(), length);
      const double binWidth = 2.0 * pi / static_cast<double>(length);
      if (std::fabs(defined.traces[0].frequency - binWidth * peak.bin) > 0.5 * binWidth) continue;
      ++qualifying;
      const Built checked = build(t.series, 1, 1e-6);
      EXPECT_FALSE(checked.traces[0].check.restarted) << "N " << n;
      EXPECT_EQ(std::memcmp(checked.model.data(), defined.model.data(),
                            checked.model.size() * sizeof(double)),
                0)
          << "N " << n;
    }
  }
  EXPECT_GT(qualifying, 40);
}

// The worked cases keep their passes and take no restart; the two-sample series, whose
// iteration runs away to a NaN frequency, is restarted from the peak at pi and runs away
// again: the model stays NaN.
TEST(CrossCheck, WorkedCasesKeepTheirPasses) {
  for (const vectors::SinusoidWorkedCase& c : vectors::sinusoidWorkedCases) {
    const Built b = build(testing::sampleSeries(c.valueCount, c.series), 1, c.tolerance);
    EXPECT_EQ(b.traces[0].check.passes, c.passes) << c.name;
    EXPECT_EQ(b.traces[0].check.restartPasses, 0) << c.name;
  }
  const Built two = build({1.0, 3.0}, 1, 1e-6);
  EXPECT_EQ(two.traces[0].check.passes, maxFrequencyPasses);
  EXPECT_EQ(two.traces[0].check.restartPasses, maxFrequencyPasses);
  EXPECT_TRUE(std::isnan(two.model[0]));
  EXPECT_TRUE(std::isnan(two.model[1]));
  for (double tolerance : {2.0, vectors::harmonicNaN}) {
    const Built none = build({1.0, 3.0, 2.0, 8.0}, 1, tolerance);
    EXPECT_EQ(none.traces[0].check.passes, 0);
    EXPECT_EQ(none.traces[0].check.restartPasses, 0);
    EXPECT_EQ(none.traces[0].frequency, 0.0);
  }
  const Built constant = build(std::vector<double>(10, 5.0), 1, 1e-6);
  EXPECT_EQ(constant.traces[0].check.restartPasses, 0);
  EXPECT_TRUE(std::isnan(constant.model[0]));
}

}  // namespace
}  // namespace quillane
