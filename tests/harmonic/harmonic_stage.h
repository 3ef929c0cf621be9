// Test set-up for the harmonic model's internal routines: the state in which the export hands a
// harmonic to estimateFrequency, built through the export itself.
#ifndef QUILLANE_TESTS_HARMONIC_HARMONIC_STAGE_H
#define QUILLANE_TESTS_HARMONIC_HARMONIC_STAGE_H

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "harmonic/estimate_frequency.h"
#include "harmonic/harmonic_work.h"
#include "quillane.h"
#include "support/exact.h"
#include "vectors/harmonic_vectors.h"

namespace quillane::testing {

// series[k] = (offset + a cos(omega k)) + b sin(omega k) for each sinusoid in turn, every
// operation rounded on its own.
inline std::vector<double> sampleSeries(std::int32_t valueCount, double offset,
                                        const std::vector<vectors::SampledSinusoid>& parts) {
  std::vector<double> series(static_cast<std::size_t>(valueCount), offset);
  for (std::size_t k = 0; k < series.size(); ++k) {
    for (const vectors::SampledSinusoid& part : parts) {
      const double t = part.frequency * static_cast<double>(k);
      series[k] = series[k] + part.cosAmplitude * std::cos(t);
      series[k] = series[k] + part.sinAmplitude * std::sin(t);
    }
  }
  return series;
}

inline std::vector<double> sampleSeries(std::int32_t valueCount,
                                        const vectors::SampledSinusoid& sinusoid) {
  return sampleSeries(valueCount, sinusoid.offset, {sinusoid});
}

// The work record of harmonic `harmonicsBefore` + 1: the model is what the export builds with
// `harmonicsBefore` harmonics (the series mean for 0). The scratch array and the four cells start
// as the guard sentinel, so a test sees which of them a routine writes.
class HarmonicStage {
 public:
  HarmonicStage(std::vector<double> series, double tolerance, std::int32_t harmonicsBefore = 0)
      : series_(std::move(series)),
        model_(series_.size()),
        scratch_(series_.size()),
        count_(static_cast<std::int32_t>(series_.size())),
        tolerance_(tolerance) {
    calculateQuillaneDll(count_, harmonicsBefore, tolerance, series_.data(), model_.data());
  }

  HarmonicWork work() {
    return HarmonicWork{count_,          1.0 / static_cast<double>(count_),
                        tolerance_,      1,
                        &frequency,      &offset,
                        &cosAmplitude,   &sinAmplitude,
                        scratch_.data(), series_.data(),
                        model_.data()};
  }

  const std::vector<double>& series() const { return series_; }
  const std::vector<double>& model() const { return model_; }
  GuardedArray& scratch() { return scratch_; }

  double frequency = GuardedArray::sentinel();
  double offset = GuardedArray::sentinel();
  double cosAmplitude = GuardedArray::sentinel();
  double sinAmplitude = GuardedArray::sentinel();

 private:
  std::vector<double> series_;
  std::vector<double> model_;
  GuardedArray scratch_;
  std::int32_t count_;
  double tolerance_;
};

// Passes when `actual` lies within `rounded.tolerance` of the stated value (or none is stated).
inline ::testing::AssertionResult matchesRounded(const char* actualText, const char* roundedText,
                                                 double actual, const vectors::Rounded& rounded) {
  if (!rounded.stated || std::fabs(actual - rounded.value) <= rounded.tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << actualText << " is " << describe(actual) << ", " << roundedText << " is "
         << rounded.value << " +- " << rounded.tolerance;
}

#define EXPECT_MATCHES_ROUNDED(actual, rounded) \
  EXPECT_PRED_FORMAT2(::quillane::testing::matchesRounded, actual, rounded)

// Names parameterised cases by their `name` field.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

}  // namespace quillane::testing

namespace quillane::vectors {

// Shows a named case as its name (in test listings and failure messages) rather than as bytes.
// Test files bring it into their own namespace for their local case records.
template <class Case, class = decltype(std::declval<const Case&>().name)>
std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << c.name;
}

}  // namespace quillane::vectors

#endif  // QUILLANE_TESTS_HARMONIC_HARMONIC_STAGE_H
