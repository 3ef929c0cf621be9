// quillane_harmonic_fit and quillane_harmonic_evaluate as a host calls them: the iteration
// method and the evaluation inside 0 .. N-1 to calculateQuillaneDll's bits; the refined
// methods at the joint least-squares optimum found by an independent long-double reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "quillane.h"
#include "quillane_toolkit.h"
#include "perf_equivalence/random_inputs.h"
#include "support/exact.h"
#include "toolkit/long_double_nls.h"

namespace quillane::testing {
namespace {

constexpr double pi = 3.141592653589793;
const double nan = std::numeric_limits<double>::quiet_NaN();

struct Tone {
  double frequency, amplitude, phase;
};

// Tones plus uniform noise of the given half-width from a fixed linear congruential sequence.
std::vector<double> tones(std::int32_t n, const std::vector<Tone>& parts, double noise,
                          double offset = 1.5) {
  std::vector<double> x(static_cast<std::size_t>(n), offset);
  std::uint64_t state = 12345;
  for (std::int32_t k = 0; k < n; ++k) {
    for (const Tone& t : parts) x[k] += t.amplitude * std::cos(t.frequency * k - t.phase);
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    x[k] += noise * (2.0 * static_cast<double>(state >> 11) * 0x1p-53 - 1.0);
  }
  return x;
}

struct Fitted {
  int status;
  std::vector<double> model;
  double mean;
  std::vector<quillane_harmonic_component> records;
};

Fitted fit(const std::vector<double>& x, std::int32_t harmonics, std::int32_t method,
           double tolerance = 1e-6) {
  Fitted f{0, std::vector<double>(x.size()), 0.0,
           std::vector<quillane_harmonic_component>(static_cast<std::size_t>(harmonics))};
  f.status = quillane_harmonic_fit(static_cast<std::int32_t>(x.size()), harmonics, tolerance,
                                   method, x.data(), f.model.data(), &f.mean, f.records.data());
  return f;
}

std::vector<double> evaluate(const Fitted& f, std::int64_t first, std::int32_t count) {
  std::vector<double> values(static_cast<std::size_t>(count));
  EXPECT_EQ(quillane_harmonic_evaluate(f.mean, static_cast<std::int32_t>(f.records.size()),
                                       f.records.data(), first, count, values.data()),
            QUILLANE_OK);
  return values;
}

struct ModelCase {
  const char* name;
  std::vector<double> series;
  std::int32_t harmonics;
  double tolerance;
};
void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.name; }

std::vector<ModelCase> modelCases() {
  return {{"OneTone", tones(64, {{0.7, 2.0, 0.3}}, 0.2), 1, 1e-6},
          {"ThreeHarmonicsOfTwoTones", tones(300, {{0.3, 1.0, 0.0}, {1.1, 0.5, 1.0}}, 0.1), 3,
           1e-9},
          {"LongCleanCycleRestarted", tones(4096, {{2.0 * pi / 20.0, 3.0, 0.0}}, 0.0, 5.0), 1,
           1e-6},
          {"ToleranceTwo", tones(64, {{0.5, 1.0, 0.0}}, 0.0), 2, 2.0},
          {"Constant", std::vector<double>(10, 5.0), 1, 1e-6},
          {"TwoSamples", {1.0, 3.0}, 1, 1e-6},
          {"WithNaN", {1.0, 2.0, nan, 4.0, 1.0, 0.5}, 1, 1e-6},
          {"NoHarmonic", {1.0, 2.0, 4.0}, 0, 1e-6}};
}

class IterationMethod : public ::testing::TestWithParam<ModelCase> {};

// The model, the records and the mean of the iteration method are calculateQuillaneDll's and
// quillane_harmonic_components'; the evaluation at 0 .. N-1 gives the model's bits again.
TEST_P(IterationMethod, IsTheExportsModelAndEvaluatesToIt) {
  const ModelCase& c = GetParam();
  const auto n = static_cast<std::int32_t>(c.series.size());
  std::vector<double> expected(c.series.size());
  calculateQuillaneDll(n, c.harmonics, c.tolerance, c.series.data(), expected.data());
  std::vector<double> componentsModel(c.series.size());
  std::vector<quillane_harmonic_component> records(static_cast<std::size_t>(c.harmonics));
  ASSERT_EQ(quillane_harmonic_components(n, c.harmonics, c.tolerance, c.series.data(),
                                         componentsModel.data(), records.data()),
            QUILLANE_OK);
  const Fitted f = fit(c.series, c.harmonics, QUILLANE_HARMONIC_ITERATION, c.tolerance);
  ASSERT_EQ(f.status, QUILLANE_OK);
  EXPECT_EQ(firstDifference(f.model.data(), expected.data(), expected.size()), -1);
  EXPECT_TRUE(records.empty() || std::memcmp(records.data(), f.records.data(),
                                             records.size() * sizeof(records[0])) == 0);
  double sum = 0.0;
  for (double v : c.series) sum = sum + v;
  EXPECT_SAME_BITS(f.mean, sum * (1.0 / static_cast<double>(n)));
  if (n >= 2 || c.harmonics == 0) {
    const std::vector<double> inside = evaluate(f, 0, n);
    EXPECT_EQ(firstDifference(inside.data(), expected.data(), expected.size()), -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Harmonic, IterationMethod, ::testing::ValuesIn(modelCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Outside the fitted range the evaluation is the same formula at the double k: a run that
// straddles 0 and one that straddles N agree element by element with runs of one index, and
// a clean tone is continued: the refined fit of a noiseless cycle to 1e-9, the iteration's to
// what its biased frequency allows (the phase drifts by about 5.8/N^2 per sample: 1e-2 over
// 23 samples past 200, amplitude 3).
TEST(HarmonicEvaluate, AnyRunOfIndicesIsTheSameFormula) {
  const std::vector<double> x = tones(200, {{2.0 * pi / 20.0, 3.0, 0.4}}, 0.0, 5.0);
  for (std::int32_t method : {QUILLANE_HARMONIC_ITERATION, QUILLANE_HARMONIC_ML}) {
    const Fitted f = fit(x, 1, method);
    ASSERT_EQ(f.status, QUILLANE_OK);
    const std::vector<double> run = evaluate(f, -7, 230);
    for (std::int32_t i = 0; i < 230; ++i) {
      EXPECT_SAME_BITS(run[i], evaluate(f, -7 + i, 1)[0]);
    }
    for (std::int32_t i = 0; i < 200; ++i) EXPECT_SAME_BITS(run[i + 7], f.model[i]);
    for (std::int32_t k = 200; k < 223; ++k) {
      EXPECT_NEAR(run[k + 7], 5.0 + 3.0 * std::cos(2.0 * pi / 20.0 * k - 0.4),
                  method == QUILLANE_HARMONIC_ML ? 1e-9 : 1e-2);
    }
  }
}

TEST(HarmonicEvaluate, RefusesWhatItCannotEvaluateAndWritesNothing) {
  const Fitted f = fit(tones(40, {{0.6, 1.0, 0.0}}, 0.0), 1, QUILLANE_HARMONIC_ITERATION);
  std::vector<double> values(4, 7.0);
  const std::int64_t top = std::int64_t{1} << 53;
  struct Case {
    std::int32_t harmonics;
    const quillane_harmonic_component* records;
    std::int64_t first;
    std::int32_t count;
    double* out;
  } cases[] = {{-1, f.records.data(), 0, 4, values.data()},
               {1, nullptr, 0, 4, values.data()},
               {1, f.records.data(), 0, -1, values.data()},
               {1, f.records.data(), 0, 4, nullptr},
               {1, f.records.data(), top - 3, 4, values.data()},
               {1, f.records.data(), -top - 1, 4, values.data()}};
  for (const Case& c : cases) {
    EXPECT_EQ(quillane_harmonic_evaluate(f.mean, c.harmonics, c.records, c.first, c.count, c.out),
              QUILLANE_ERROR_ARGUMENT);
  }
  for (double v : values) EXPECT_EQ(v, 7.0);
  EXPECT_EQ(quillane_harmonic_evaluate(f.mean, 1, f.records.data(), top - 4, 4, values.data()),
            QUILLANE_OK);
  // Values over the records.
  std::vector<quillane_harmonic_component> records = f.records;
  EXPECT_EQ(quillane_harmonic_evaluate(f.mean, 1, records.data(), 0, 2,
                                       reinterpret_cast<double*>(records.data())),
            QUILLANE_ERROR_ARGUMENT);
}

struct NlsCase {
  const char* name;
  std::vector<double> series;
  std::vector<bool> present;  // empty: every sample
  std::vector<long double> truth;  // the reference's start
  double frequencyBound = 1e-7;    // in units of pi/N
  double amplitudeBound = 1e-7;
};
void PrintTo(const NlsCase& c, std::ostream* out) { *out << c.name; }

std::vector<double> withGaps(std::vector<double> x, std::vector<bool>& present) {
  present.assign(x.size(), true);
  for (std::size_t k = 5; k < x.size(); k += 7) {
    x[k] = nan;
    present[k] = false;
  }
  for (std::size_t k = 30; k < 38; ++k) {
    x[k] = nan;
    present[k] = false;
  }
  return x;
}

std::vector<NlsCase> nlsCases() {
  std::vector<NlsCase> cases;
  cases.push_back({"OneTone", tones(64, {{0.9, 1.0, 0.5}}, 0.3), {}, {0.9L}});
  cases.push_back({"NoiselessTone", tones(50, {{0.4, 2.0, -1.0}}, 0.0), {}, {0.4L}});
  const double bin = 2.0 * pi / 128.0;
  cases.push_back({"TwoTonesHalfABinApart",
                   tones(128, {{1.0, 1.0, 0.2}, {1.0 + bin / 2.0, 1.0, 2.0}}, 0.1),
                   {},
                   {1.0L, 1.0L + static_cast<long double>(bin) / 2.0L},
                   1e-6,
                   1e-6});
  cases.push_back({"TenToOne", tones(96, {{0.5, 1.0, 0.0}, {1.7, 0.1, 1.0}}, 0.05), {},
                   {0.5L, 1.7L}});
  NlsCase gappy{"GapsOmitted", {}, {}, {0.8L}};
  gappy.series = withGaps(tones(90, {{0.8, 1.0, 0.7}}, 0.2), gappy.present);
  cases.push_back(gappy);
  return cases;
}

class RefinedMethod : public ::testing::TestWithParam<NlsCase> {};

// The refined fit sits at the reference optimum: frequencies within 1e-7 pi/N, amplitudes and
// constant within 1e-7, and its residual sum of squares is no larger than the reference's by
// more than 1e-12 of it. The iteration alone is off by up to 5.8/N^2 (1e-3 at N = 64, 1e4
// times the bound); the refinement stops after a step of at most 2^-20 pi/N, and Gauss-Newton
// on noisy data contracts the remaining error by the noise's share, so 1e-7 pi/N holds with
// room, far below any statistical error. Two tones half a bin apart are coupled: a frequency
// error of 1e-7 pi/N there changes rss by under 1e-14 of it, so those bounds are 1e-6 pi/N
// and 1e-6.
TEST_P(RefinedMethod, MatchesLongDoubleNls) {
  const NlsCase& c = GetParam();
  const auto h = static_cast<std::int32_t>(c.truth.size());
  const auto n = static_cast<double>(c.series.size());
  const std::int32_t method =
      c.present.empty() ? QUILLANE_HARMONIC_ML : QUILLANE_HARMONIC_ML_PRESENT;
  const Fitted f = fit(c.series, h, method);
  ASSERT_EQ(f.status, QUILLANE_OK);
  const NlsFit reference =
      referenceNls(c.series, c.present, c.truth, static_cast<long double>(pi / n) / 2.0L);
  // Components may come in another order than the truth: pair each with the nearest.
  for (std::int32_t j = 0; j < h; ++j) {
    std::int32_t nearest = 0;
    for (std::int32_t i = 1; i < h; ++i) {
      if (std::fabs(reference.frequencies[i] - f.records[j].frequency) <
          std::fabs(reference.frequencies[nearest] - f.records[j].frequency)) {
        nearest = i;
      }
    }
    EXPECT_NEAR(f.records[j].frequency, static_cast<double>(reference.frequencies[nearest]),
                c.frequencyBound * pi / n);
    EXPECT_NEAR(f.records[j].cosAmplitude, static_cast<double>(reference.cosAmplitudes[nearest]),
                c.amplitudeBound);
    EXPECT_NEAR(f.records[j].sinAmplitude, static_cast<double>(reference.sinAmplitudes[nearest]),
                c.amplitudeBound);
    EXPECT_SAME_BITS(f.records[j].offset, 0.0);
  }
  EXPECT_NEAR(f.mean, static_cast<double>(reference.constant), c.amplitudeBound);
  std::vector<long double> w;
  for (const auto& r : f.records) w.push_back(r.frequency);
  EXPECT_LE(linearFitAt(c.series, c.present, w).rss, reference.rss * (1.0L + 1e-12L) + 1e-24L);
  // The model is the evaluation of what was fitted, at every index, gaps included.
  const std::vector<double> inside = evaluate(f, 0, static_cast<std::int32_t>(c.series.size()));
  EXPECT_EQ(firstDifference(inside.data(), f.model.data(), inside.size()), -1);
}

INSTANTIATE_TEST_SUITE_P(Harmonic, RefinedMethod, ::testing::ValuesIn(nlsCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the refinement cannot run (fewer than 3H + 1 samples, a constant series, a NaN value)
// the ML method returns the iteration's model, records and mean bit for bit.
TEST(RefinedMethod, FallsBackToTheIterationWhereItCannotRefine) {
  const std::vector<std::vector<double>> series = {
      {1.0, 3.0}, {1.0, 3.0, 2.0}, std::vector<double>(10, 5.0), {1.0, 2.0, nan, 4.0, 1.0, 0.5}};
  for (const auto& x : series) {
    const Fitted iteration = fit(x, 1, QUILLANE_HARMONIC_ITERATION);
    const Fitted ml = fit(x, 1, QUILLANE_HARMONIC_ML);
    ASSERT_EQ(ml.status, QUILLANE_OK);
    EXPECT_EQ(firstDifference(ml.model.data(), iteration.model.data(), x.size()), -1);
    EXPECT_SAME_BITS(ml.mean, iteration.mean);
    EXPECT_EQ(std::memcmp(ml.records.data(), iteration.records.data(), sizeof(ml.records[0])), 0);
  }
}

// Omitting gaps: too few present values are refused with nothing written; a constant present
// series gives the NaN of a failed fit; no harmonic gives the mean of the present values.
TEST(RefinedMethod, PresentSamplesOnly) {
  std::vector<double> x = {nan, 1.0, 2.0, nan};
  Fitted f = fit(x, 1, QUILLANE_HARMONIC_ML_PRESENT);
  EXPECT_EQ(f.status, QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(f.mean, 0.0);
  const Fitted constant = fit({4.0, nan, 4.0, 4.0, 4.0, nan, 4.0}, 1, QUILLANE_HARMONIC_ML_PRESENT);
  ASSERT_EQ(constant.status, QUILLANE_OK);
  EXPECT_TRUE(std::isnan(constant.mean) && std::isnan(constant.records[0].frequency) &&
              std::isnan(constant.model[0]));
  const Fitted none = fit(x, 0, QUILLANE_HARMONIC_ML_PRESENT);
  ASSERT_EQ(none.status, QUILLANE_OK);
  EXPECT_SAME_BITS(none.mean, 1.5);
  EXPECT_SAME_BITS(none.model[3], 1.5);
}

TEST(HarmonicFit, RefusesAndWritesNothing) {
  const std::vector<double> x = tones(20, {{0.6, 1.0, 0.0}}, 0.0);
  std::vector<double> model(20, 7.0);
  double mean = 7.0;
  std::vector<quillane_harmonic_component> records(2);
  std::memset(records.data(), 0x5A, sizeof(records[0]) * 2);
  const auto before = records;
  EXPECT_EQ(quillane_harmonic_fit(20, 1, 1e-6, 3, x.data(), model.data(), &mean, records.data()),
            QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(quillane_harmonic_fit(20, 1, 1e-6, 1, x.data(), model.data(), nullptr,
                                  records.data()),
            QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(quillane_harmonic_fit(20, 1, 1e-6, 1, x.data(), model.data(), model.data() + 19,
                                  records.data()),
            QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(quillane_harmonic_fit(20, 1, 1e-6, 1, x.data(), model.data(), &mean,
                                  reinterpret_cast<quillane_harmonic_component*>(model.data())),
            QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(quillane_harmonic_fit(1, 1, 1e-6, 0, x.data(), model.data(), &mean, records.data()),
            QUILLANE_ERROR_ARGUMENT);
  for (double v : model) EXPECT_EQ(v, 7.0);
  EXPECT_EQ(mean, 7.0);
  EXPECT_EQ(std::memcmp(records.data(), before.data(), sizeof(records[0]) * 2), 0);
}

}  // namespace
}  // namespace quillane::testing
