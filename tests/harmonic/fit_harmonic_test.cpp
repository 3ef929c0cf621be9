// The single-harmonic least-squares fit: exact recovery of a sampled sinusoid, the zero-frequency
// branch, and the NaN results of a NaN frequency or a singular system.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "harmonic/fit_harmonic.h"
#include "harmonic/harmonic_work.h"
#include "harmonic_stage.h"
#include "support/exact.h"
#include "vectors/harmonic_vectors.h"

namespace quillane {
namespace {

using vectors::operator<<;
using testing::GuardedArray;
using vectors::ExactFitCase;

// fitHarmonic on series - model at a frequency set by hand, with guarded arrays and cells that
// start as the sentinel.
class FitRecord {
 public:
  FitRecord(const std::vector<double>& series, const std::vector<double>& model, double omega)
      : frequency(omega), series_(series.size()), model_(model.size()) {
    for (std::size_t i = 0; i < series.size(); ++i) series_[i] = series[i];
    for (std::size_t i = 0; i < model.size(); ++i) model_[i] = model[i];
    seriesBefore_ = series_.snapshot();
    modelBefore_ = model_.snapshot();
  }

  void fit() {
    const auto n = static_cast<std::int32_t>(series_.size());
    fitHarmonic(HarmonicWork{n, 1.0 / static_cast<double>(n), 1e-6, 1, &frequency, &offset,
                             &cosAmplitude, &sinAmplitude, nullptr, series_.data(), model_.data()});
  }

  // The fit reads the arrays and writes only the three result cells.
  void expectInputsUntouched() const {
    EXPECT_EQ(series_.snapshot(), seriesBefore_);
    EXPECT_EQ(model_.snapshot(), modelBefore_);
  }

  double frequency;
  double offset = GuardedArray::sentinel();
  double cosAmplitude = GuardedArray::sentinel();
  double sinAmplitude = GuardedArray::sentinel();

 private:
  GuardedArray series_;
  GuardedArray model_;
  std::vector<std::uint64_t> seriesBefore_;
  std::vector<std::uint64_t> modelBefore_;
};

class ExactFit : public ::testing::TestWithParam<ExactFitCase> {};

TEST_P(ExactFit, RecoversCoefficients) {
  const ExactFitCase& c = GetParam();
  std::vector<double> series(static_cast<std::size_t>(c.valueCount));
  for (std::size_t i = 0; i < series.size(); ++i) {
    const double t = static_cast<double>(i) * c.omega;
    series[i] = (c.offset + c.cosAmplitude * std::cos(t)) + c.sinAmplitude * std::sin(t);
  }
  FitRecord record(series, std::vector<double>(series.size(), 0.0), c.omega);
  record.fit();

  EXPECT_NEAR(record.offset, c.offset, c.tolerance);
  EXPECT_NEAR(record.cosAmplitude, c.cosAmplitude, c.tolerance);
  EXPECT_NEAR(record.sinAmplitude, c.sinAmplitude, c.tolerance);
  EXPECT_SAME_BITS(record.offset, c.offsetBits);
  EXPECT_SAME_BITS(record.cosAmplitude, c.cosAmplitudeBits);
  EXPECT_SAME_BITS(record.sinAmplitude, c.sinAmplitudeBits);
  EXPECT_SAME_BITS(record.frequency, c.omega);
  record.expectInputsUntouched();
}

INSTANTIATE_TEST_SUITE_P(Harmonic, ExactFit, ::testing::ValuesIn(vectors::exactFitCases),
                         testing::CaseName());

// The fit sees the residual series - model, not the series: a model that is itself the
// sinusoid leaves a constant residual.
TEST(FitHarmonic, FitsResidualNotSeries) {
  const double omega = 0.7;
  std::vector<double> series(20), model(20);
  for (std::size_t i = 0; i < series.size(); ++i) {
    model[i] = 3.0 * std::sin(static_cast<double>(i) * omega);
    series[i] = model[i] + 0.25;
  }
  FitRecord record(series, model, omega);
  record.fit();
  EXPECT_NEAR(record.offset, 0.25, 1e-15);
  EXPECT_NEAR(record.cosAmplitude, 0.0, 1e-15);
  EXPECT_NEAR(record.sinAmplitude, 0.0, 1e-15);
}

// omega exactly 0: the mean residual and amplitudes of exactly +0. The residual 0, 1.5, 3, 4.5
// has the exact mean 2.25 (its sum 9 times 1/4).
TEST(FitHarmonic, ZeroFrequencyGivesMeanResidual) {
  FitRecord record({1.0, 3.5, 7.0, 4.5}, {1.0, 2.0, 4.0, 0.0}, 0.0);
  record.fit();
  EXPECT_SAME_BITS(record.offset, 2.25);
  EXPECT_SAME_BITS(record.cosAmplitude, 0.0);
  EXPECT_SAME_BITS(record.sinAmplitude, 0.0);
  record.expectInputsUntouched();
}

// Frequencies and counts for which the fit has no answer: all three results NaN, no check.
struct NaNFitCase {
  const char* name;
  std::vector<double> series;
  double omega;
};

class NaNFit : public ::testing::TestWithParam<NaNFitCase> {};

TEST_P(NaNFit, AllResultsNaN) {
  const NaNFitCase& c = GetParam();
  FitRecord record(c.series, std::vector<double>(c.series.size(), 0.0), c.omega);
  record.fit();
  EXPECT_TRUE(std::isnan(record.offset)) << testing::describe(record.offset);
  EXPECT_TRUE(std::isnan(record.cosAmplitude)) << testing::describe(record.cosAmplitude);
  EXPECT_TRUE(std::isnan(record.sinAmplitude)) << testing::describe(record.sinAmplitude);
  record.expectInputsUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    Harmonic, NaNFit,
    ::testing::Values(NaNFitCase{"NaNFrequency", {1.0, 3.0, 2.0, 8.0, -1.0}, vectors::harmonicNaN},
                      // Every centred moment of one sample is 0: r = 1/0, and 0 times infinity.
                      NaNFitCase{"OneSample", {4.0}, 0.7}),
    testing::CaseName());

}  // namespace
}  // namespace quillane
