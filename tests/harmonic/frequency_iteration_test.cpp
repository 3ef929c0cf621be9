// The frequency iteration: pass counts and final coefficients of the worked cases, the pass cap,
// the strict tolerance test, and what it writes to the scratch array.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "harmonic/estimate_frequency.h"
#include "harmonic_stage.h"
#include "support/exact.h"
#include "vectors/harmonic_vectors.h"

namespace quillane {
namespace {

using testing::GuardedArray;
using testing::HarmonicStage;
using vectors::IterationCase;
using vectors::SinusoidWorkedCase;

std::vector<double> seriesOf(const IterationCase& c) {
  return std::vector<double>(c.series, c.series + c.valueCount);
}

class IterationCases : public ::testing::TestWithParam<IterationCase> {};

TEST_P(IterationCases, PassesAndCoefficient) {
  const IterationCase& c = GetParam();
  HarmonicStage stage(seriesOf(c), c.tolerance);
  const FrequencyIteration iteration = iterateFrequency(stage.work());

  EXPECT_EQ(iteration.passes, c.passes);
  if (std::isnan(c.alpha)) {
    EXPECT_TRUE(std::isnan(iteration.alpha)) << testing::describe(iteration.alpha);
  } else {
    EXPECT_SAME_BITS(iteration.alpha, c.alpha);
  }
}

// u[0] = e[0] is written on every call, also when no pass runs; u[1] onwards only by a pass;
// nothing outside the N elements.
TEST_P(IterationCases, ScratchWrites) {
  const IterationCase& c = GetParam();
  HarmonicStage stage(seriesOf(c), c.tolerance);
  const FrequencyIteration iteration = iterateFrequency(stage.work());

  const GuardedArray& scratch = stage.scratch();
  EXPECT_SAME_BITS(scratch[0], stage.series()[0] - stage.model()[0]);
  for (std::size_t j = 1; j < scratch.size(); ++j) {
    const bool written = testing::bitsOf(scratch[j]) != GuardedArray::sentinelBits;
    EXPECT_EQ(written, iteration.passes > 0) << "scratch[" << j << "]";
  }
  EXPECT_TRUE(scratch.guardsIntact());
}

// estimateFrequency turns the last coefficient into omega = acos(alpha / 2) and nothing else
// of the iteration: a NaN coefficient, or one beyond +-2, gives a NaN frequency.
TEST_P(IterationCases, FrequencyFromCoefficient) {
  const IterationCase& c = GetParam();
  HarmonicStage probe(seriesOf(c), c.tolerance);
  const double alpha = iterateFrequency(probe.work()).alpha;

  HarmonicStage stage(seriesOf(c), c.tolerance);
  estimateFrequency(stage.work());
  if (std::fabs(alpha) <= 2.0) {
    EXPECT_SAME_BITS(stage.frequency, std::acos(alpha * 0.5));
  } else {
    EXPECT_TRUE(std::isnan(stage.frequency)) << testing::describe(stage.frequency);
  }
}

INSTANTIATE_TEST_SUITE_P(Harmonic, IterationCases, ::testing::ValuesIn(vectors::iterationCases),
                         testing::CaseName());

// No pass at all: alpha stays 2, which is omega = 0 exactly, and the fit of a zero frequency
// (the residual mean, zero amplitudes) follows.
TEST(FrequencyIteration, NoPassGivesZeroFrequency) {
  HarmonicStage stage({1.0, 3.0, 2.0, 8.0}, 2.0);
  estimateFrequency(stage.work());
  EXPECT_SAME_BITS(stage.frequency, 0.0);
  EXPECT_SAME_BITS(stage.cosAmplitude, 0.0);
  EXPECT_SAME_BITS(stage.sinAmplitude, 0.0);
}

class SinusoidIteration : public ::testing::TestWithParam<SinusoidWorkedCase> {};

TEST_P(SinusoidIteration, WorkedCase) {
  const SinusoidWorkedCase& c = GetParam();
  const std::vector<double> series = testing::sampleSeries(c.valueCount, c.series);

  HarmonicStage probe(series, c.tolerance);
  const FrequencyIteration iteration = iterateFrequency(probe.work());
  EXPECT_EQ(iteration.passes, c.passes);
  EXPECT_MATCHES_ROUNDED(iteration.alpha, c.alpha);

  HarmonicStage stage(series, c.tolerance);
  estimateFrequency(stage.work());
  EXPECT_SAME_BITS(stage.frequency, std::acos(iteration.alpha * 0.5));
  EXPECT_MATCHES_ROUNDED(stage.frequency, c.omega);
  EXPECT_MATCHES_ROUNDED(stage.model()[0], c.mean);
  EXPECT_MATCHES_ROUNDED(stage.offset, c.offset);
  EXPECT_MATCHES_ROUNDED(stage.cosAmplitude, c.cosAmplitude);
  EXPECT_MATCHES_ROUNDED(stage.sinAmplitude, c.sinAmplitude);
  EXPECT_TRUE(stage.scratch().guardsIntact());

  EXPECT_SAME_BITS(iteration.alpha, c.bits.alpha);
  EXPECT_SAME_BITS(stage.frequency, c.bits.omega);
  EXPECT_SAME_BITS(stage.offset, c.bits.offset);
  EXPECT_SAME_BITS(stage.cosAmplitude, c.bits.cosAmplitude);
  EXPECT_SAME_BITS(stage.sinAmplitude, c.bits.sinAmplitude);
}

INSTANTIATE_TEST_SUITE_P(Harmonic, SinusoidIteration,
                         ::testing::ValuesIn(vectors::sinusoidWorkedCases), testing::CaseName());

}  // namespace
}  // namespace quillane
