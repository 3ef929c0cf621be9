// quillane_harmonic_components as a host calls it: the model of calculateQuillaneDll to the bit,
// the record of each harmonic, and every refusal leaving every array as it was.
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
#include "vectors/harmonic_vectors.h"

namespace quillane::testing {
namespace {

constexpr double pi = 3.141592653589793;

std::vector<double> sinusoid(std::int32_t n, const vectors::SampledSinusoid& s) {
  std::vector<double> values(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < n; ++k) {
    const double t = s.frequency * static_cast<double>(k);
    values[static_cast<std::size_t>(k)] =
        (s.offset + s.cosAmplitude * std::cos(t)) + s.sinAmplitude * std::sin(t);
  }
  return values;
}

std::vector<double> cleanCycle(std::int32_t n) {
  std::vector<double> values(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < n; ++k) {
    values[static_cast<std::size_t>(k)] = 3.0 * std::cos(2.0 * pi * k / 20.0) + 5.0;
  }
  return values;
}

std::vector<quillane_harmonic_component> sentinelRecords(std::int32_t harmonics) {
  std::vector<quillane_harmonic_component> records(static_cast<std::size_t>(harmonics));
  if (!records.empty()) {
    std::memset(records.data(), 0xA5, records.size() * sizeof(quillane_harmonic_component));
  }
  return records;
}

bool sameBytes(const std::vector<quillane_harmonic_component>& a,
               const std::vector<quillane_harmonic_component>& b) {
  return a.size() == b.size() &&
         (a.empty() ||
          std::memcmp(a.data(), b.data(), a.size() * sizeof(quillane_harmonic_component)) == 0);
}

// The record of a one-harmonic model of the series (the model itself is checked elsewhere).
quillane_harmonic_component oneHarmonic(const std::vector<double>& series, double tolerance) {
  std::vector<double> model(series.size());
  quillane_harmonic_component record;
  EXPECT_EQ(quillane_harmonic_components(static_cast<std::int32_t>(series.size()), 1, tolerance,
                                         series.data(), model.data(), &record),
            QUILLANE_OK);
  return record;
}

struct ModelCase {
  const char* name;
  std::vector<double> series;
  std::int32_t harmonics;
  double tolerance;
};
// By name: GoogleTest otherwise prints the bytes of the case, padding included, which memcheck
// reports as a read of uninitialised memory.
void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.name; }

std::vector<ModelCase> modelCases() {
  std::vector<double> twoTone = cleanCycle(3000);
  for (std::size_t k = 0; k < twoTone.size(); ++k) {
    twoTone[k] += 0.6 * std::sin(0.9 * static_cast<double>(k));
  }
  return {{"Fifty", sinusoid(50, vectors::sinusoidWorkedCases[0].series), 1, 1e-6},
          {"TwoHundredThreeHarmonics", sinusoid(200, vectors::sinusoidWorkedCases[0].series), 3,
           1e-6},
          {"LongCleanCycleRestarted", cleanCycle(4096), 1, 1e-6},
          {"TwoTones", twoTone, 2, 1e-9},
          {"ToleranceTwo", cleanCycle(64), 2, 2.0},
          {"ConstantSeries", std::vector<double>(10, 5.0), 1, 1e-6},
          {"TwoSamples", {1.0, 3.0}, 1, 1e-6},
          {"NoHarmonic", {1.0, 2.0, 4.0}, 0, 1e-6}};
}

class SameModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(SameModel, AsCalculateQuillaneDll) {
  const ModelCase& c = GetParam();
  const auto n = static_cast<std::int32_t>(c.series.size());
  std::vector<double> expected(c.series.size());
  calculateQuillaneDll(n, c.harmonics, c.tolerance, c.series.data(), expected.data());
  GuardedArray model(c.series.size());
  std::vector<quillane_harmonic_component> records = sentinelRecords(c.harmonics);
  ASSERT_EQ(quillane_harmonic_components(n, c.harmonics, c.tolerance, c.series.data(),
                                         model.data(), records.data()),
            QUILLANE_OK);
  EXPECT_EQ(firstDifference(model.data(), expected.data(), expected.size()), -1);
  EXPECT_TRUE(model.guardsIntact());
  for (const quillane_harmonic_component& r : records) {
    EXPECT_EQ(r.reserved, 0);
    EXPECT_TRUE(r.restarted == 0 || r.restarted == 1);
    EXPECT_GE(r.passes, 0);
    EXPECT_LE(r.passes, 5001);
  }
}

INSTANTIATE_TEST_SUITE_P(Harmonic, SameModel, ::testing::ValuesIn(modelCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The worked record of 50 samples: the iteration's 20 passes, the stated fit, no restart; the
// derived quantities follow from the fit as documented, to the bit.
TEST(HarmonicRecord, WorkedFiftySamples) {
  const vectors::SinusoidWorkedCase& worked = vectors::sinusoidWorkedCases[0];
  const quillane_harmonic_component r =
      oneHarmonic(sinusoid(worked.valueCount, worked.series), worked.tolerance);
  EXPECT_EQ(r.passes, worked.passes);
  EXPECT_EQ(r.restartPasses, 0);
  EXPECT_EQ(r.restarted, 0);
  EXPECT_NEAR(r.frequency, worked.omega.value, worked.omega.tolerance);
  EXPECT_NEAR(r.offset, worked.offset.value, worked.offset.tolerance);
  EXPECT_NEAR(r.cosAmplitude, worked.cosAmplitude.value, worked.cosAmplitude.tolerance);
  EXPECT_NEAR(r.sinAmplitude, worked.sinAmplitude.value, worked.sinAmplitude.tolerance);
  EXPECT_SAME_BITS(r.period, 6.283185307179586 / r.frequency);
  EXPECT_SAME_BITS(r.amplitude,
                   std::sqrt(r.cosAmplitude * r.cosAmplitude + r.sinAmplitude * r.sinAmplitude));
  EXPECT_SAME_BITS(r.phase, std::acos(r.cosAmplitude / r.amplitude));  // b > 0
  // A short record: the one sinusoid explains nearly all of the variance (the series is one
  // sinusoid; what remains is the bias of the frequency, max deviation 0.39 of amplitude 2.24).
  EXPECT_GT(r.varianceShare, 0.9);
  EXPECT_LE(r.varianceShare, 1.0);
}

// 4096 clean samples: the iteration from omega 0 stops after one pass near one half-cycle over
// the record, and the cross-check restarts it at the cycle of 20 samples. Bounds: the iteration
// stops once alpha moves by 1e-6 or less, which leaves omega within a few 1e-6 / (2 sin omega)
// = 1.6e-6 (measured 6.6e-7): 1e-5 on the frequency, 2e-3 on the period of 20 samples; the
// amplitude and share of a clean cycle are then right to 1e-4.
TEST(HarmonicRecord, LongCleanCycleIsRestartedAtItsPeak) {
  const quillane_harmonic_component r = oneHarmonic(cleanCycle(4096), 1e-6);
  EXPECT_EQ(r.passes, 1);
  EXPECT_GE(r.restartPasses, 1);
  EXPECT_EQ(r.restarted, 1);
  EXPECT_NEAR(r.frequency, 2.0 * pi / 20.0, 1e-5);
  EXPECT_NEAR(r.period, 20.0, 2e-3);
  EXPECT_NEAR(r.amplitude, 3.0, 1e-4);
  EXPECT_NEAR(r.varianceShare, 1.0, 1e-4);
}

// A constant series: the residual is zero, the frequency NaN, no restart (the periodogram is
// zero everywhere), the share 0/0.
TEST(HarmonicRecord, ConstantSeriesIsNaNWithoutRestart) {
  const quillane_harmonic_component r = oneHarmonic(std::vector<double>(10, 5.0), 1e-6);
  EXPECT_TRUE(std::isnan(r.frequency));
  EXPECT_TRUE(std::isnan(r.varianceShare));
  EXPECT_EQ(r.passes, 1);
  EXPECT_EQ(r.restartPasses, 0);
  EXPECT_EQ(r.restarted, 0);
}

// Tolerance 2: no pass, frequency 0, period infinite, zero amplitudes and phase, share 0.
TEST(HarmonicRecord, NoPassGivesZeroFrequency) {
  const quillane_harmonic_component r = oneHarmonic(cleanCycle(64), 2.0);
  EXPECT_SAME_BITS(r.frequency, 0.0);
  EXPECT_EQ(r.period, std::numeric_limits<double>::infinity());
  EXPECT_SAME_BITS(r.amplitude, 0.0);
  EXPECT_SAME_BITS(r.phase, 0.0);
  EXPECT_SAME_BITS(r.varianceShare, 0.0);
  EXPECT_EQ(r.passes, 0);
  EXPECT_EQ(r.restarted, 0);
}

struct RefusalCase {
  const char* name;
  std::int32_t valueCount;
  std::int32_t harmonics;
  bool nullSeries, nullModel, nullRecords, modelOverSeries;
  enum { apart, overModel, overSeries } records;
};
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, WritesNothing) {
  const RefusalCase& c = GetParam();
  std::vector<double> storage(40, 0.25);
  for (std::size_t k = 0; k < storage.size(); ++k) storage[k] = std::sin(0.7 * k);
  GuardedArray model(20);
  const auto storageBefore = storage;
  const auto modelBefore = model.snapshot();
  std::vector<quillane_harmonic_component> records = sentinelRecords(3);
  const auto recordsBefore = records;
  const double* series = c.nullSeries ? nullptr : storage.data();
  double* out = c.nullModel ? nullptr : (c.modelOverSeries ? storage.data() + 10 : model.data());
  // Records laid over the model's last value or the series' last value.
  quillane_harmonic_component* recordsAt =
      c.records == RefusalCase::overModel
          ? reinterpret_cast<quillane_harmonic_component*>(model.data() + 19)
      : c.records == RefusalCase::overSeries
          ? reinterpret_cast<quillane_harmonic_component*>(storage.data() + 19)
          : records.data();
  EXPECT_EQ(quillane_harmonic_components(c.valueCount, c.harmonics, 1e-6, series, out,
                                         c.nullRecords ? nullptr : recordsAt),
            QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(model.snapshot(), modelBefore);
  EXPECT_TRUE(sameBytes(records, recordsBefore));
  EXPECT_EQ(std::memcmp(storage.data(), storageBefore.data(), storage.size() * sizeof(double)),
            0);
}

INSTANTIATE_TEST_SUITE_P(
    Harmonic, Refusal,
    ::testing::Values(RefusalCase{"NegativeCount", -1, 0, false, false, false, false},
                      RefusalCase{"NegativeHarmonics", 20, -1, false, false, false, false},
                      RefusalCase{"OneSampleWithHarmonic", 1, 1, false, false, false, false},
                      RefusalCase{"NoSampleWithHarmonic", 0, 2, false, false, false, false},
                      RefusalCase{"NullSeries", 20, 1, true, false, false, false},
                      RefusalCase{"NullModel", 20, 1, false, true, false, false},
                      RefusalCase{"NullRecords", 20, 3, false, false, true, false},
                      RefusalCase{"ModelOverlapsSeries", 20, 1, false, false, false, true},
                      RefusalCase{"RecordsOverlapModel", 20, 1, false, false, false, false,
                                  RefusalCase::overModel},
                      RefusalCase{"RecordsOverlapSeries", 20, 1, false, false, false, false,
                                  RefusalCase::overSeries}),
    [](const auto& info) { return std::string(info.param.name); });

// Zero harmonics needs no records: the model is the mean; an empty series writes nothing.
TEST(HarmonicRecord, NoHarmonicNeedsNoRecords) {
  const std::vector<double> series{1.0, 2.0, 4.0};
  GuardedArray model(3);
  ASSERT_EQ(quillane_harmonic_components(3, 0, 1e-6, series.data(), model.data(), nullptr),
            QUILLANE_OK);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_SAME_BITS(model[k], 7.0 * (1.0 / 3.0));
  EXPECT_EQ(quillane_harmonic_components(0, 0, 1e-6, nullptr, nullptr, nullptr), QUILLANE_OK);
}

}  // namespace
}  // namespace quillane::testing

namespace quillane::testing {
namespace {

// How many times keepGoing was asked, and after how many it answers 0 (-1: never).
struct PollCounter {
  int calls = 0;
  int stopAfter = -1;
};

int QUILLANE_TOOLKIT_CALL countingPoll(void* context) {
  auto* counter = static_cast<PollCounter*>(context);
  ++counter->calls;
  return counter->stopAfter < 0 || counter->calls <= counter->stopAfter ? 1 : 0;
}

// A polled model that runs to its end is the unpolled one to the bit, asked between passes;
// asked to stop, before the first harmonic or deep in the iteration, it writes nothing.
TEST(HarmonicRecord, PolledModelStopsWritingNothing) {
  std::vector<double> series = cleanCycle(3000);
  for (std::size_t k = 0; k < series.size(); ++k) series[k] += std::sin(0.37 * k * k);
  constexpr std::int32_t harmonics = 3;
  const auto n = static_cast<std::int32_t>(series.size());
  std::vector<double> plain(series.size());
  std::vector<quillane_harmonic_component> plainRecords = sentinelRecords(harmonics);
  ASSERT_EQ(quillane_harmonic_components(n, harmonics, 0.0, series.data(), plain.data(),
                                         plainRecords.data()),
            QUILLANE_OK);

  PollCounter never;
  GuardedArray model(series.size());
  std::vector<quillane_harmonic_component> records = sentinelRecords(harmonics);
  ASSERT_EQ(quillane_harmonic_components_polled(n, harmonics, 0.0, series.data(), model.data(),
                                                records.data(), countingPoll, &never),
            QUILLANE_OK);
  EXPECT_EQ(std::memcmp(model.data(), plain.data(), plain.size() * sizeof(double)), 0);
  EXPECT_TRUE(sameBytes(records, plainRecords));
  EXPECT_GT(never.calls, harmonics * 100) << "asked between passes, not only between harmonics";

  for (int stopAfter : {0, 1, never.calls / 2, never.calls - 1}) {
    SCOPED_TRACE(stopAfter);
    PollCounter stopping{0, stopAfter};
    GuardedArray untouched(series.size());
    const auto before = untouched.snapshot();
    std::vector<quillane_harmonic_component> kept = sentinelRecords(harmonics);
    const auto keptBefore = kept;
    EXPECT_EQ(quillane_harmonic_components_polled(n, harmonics, 0.0, series.data(),
                                                  untouched.data(), kept.data(), countingPoll,
                                                  &stopping),
              QUILLANE_STOPPED);
    EXPECT_EQ(stopping.calls, stopAfter + 1);
    EXPECT_EQ(untouched.snapshot(), before);
    EXPECT_TRUE(sameBytes(kept, keptBefore));
  }

  GuardedArray unpolled(series.size());
  std::vector<quillane_harmonic_component> unpolledRecords = sentinelRecords(harmonics);
  ASSERT_EQ(quillane_harmonic_components_polled(n, harmonics, 0.0, series.data(), unpolled.data(),
                                                unpolledRecords.data(), nullptr, nullptr),
            QUILLANE_OK);
  EXPECT_EQ(std::memcmp(unpolled.data(), plain.data(), plain.size() * sizeof(double)), 0);
  // The refusals are those of the unpolled call.
  EXPECT_EQ(quillane_harmonic_components_polled(1, 1, 1e-6, series.data(), unpolled.data(),
                                                unpolledRecords.data(), countingPoll, &never),
            QUILLANE_ERROR_ARGUMENT);
}

}  // namespace
}  // namespace quillane::testing
