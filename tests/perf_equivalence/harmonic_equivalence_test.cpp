// The harmonic model with the frequency iteration carrying its filtered values in registers and
// the compiler's combined sine-and-cosine calls must give the bits of the transcription, which
// reads the filtered series back from memory and calls sin and cos separately. The pass counts
// of every harmonic must agree as well. The transcription has no frequency cross-check, so the
// comparison runs with the cross-check off; the export must then match the builder with it on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "harmonic/fourier_transform.h"
#include "harmonic/harmonic_model.h"
#include "quillane.h"
#include "random_inputs.h"
#include "reference/reference_routines.h"

namespace quillane::testing {
namespace {

void expectSameModel(const std::vector<double>& series, std::int32_t harmonics, double tolerance) {
  const auto n = static_cast<std::int32_t>(series.size());
  std::vector<double> expected(series.size());
  std::vector<std::int32_t> expectedPasses(static_cast<std::size_t>(harmonics > 0 ? harmonics : 0));
  reference::calculateQuillane(n, harmonics, tolerance, series.data(), expected.data(),
                               expectedPasses.data());

  GuardedArray model(series.size());
  std::vector<HarmonicTrace> traces(expectedPasses.size());
  CrossCheckRule unchecked;
  unchecked.enabled = false;
  buildHarmonicModel(n, harmonics, tolerance, series.data(), model.data(), traces.data(),
                     unchecked);
  ASSERT_EQ(firstDifference(model.data(), expected.data(), expected.size()), -1)
      << "n = " << n << ", harmonics " << harmonics << ", tolerance " << tolerance;
  ASSERT_TRUE(model.guardsIntact());
  std::vector<std::int32_t> passes;
  for (const HarmonicTrace& trace : traces) passes.push_back(trace.check.passes);
  ASSERT_EQ(passes, expectedPasses);

  GuardedArray checked(series.size()), exported(series.size());
  buildHarmonicModel(n, harmonics, tolerance, series.data(), checked.data());
  calculateQuillaneDll(n, harmonics, tolerance, series.data(), exported.data());
  ASSERT_EQ(firstDifference(exported.data(), checked.data(), checked.size()), -1);
}

// The transform with each stage's twiddles taken from a table gives the bits of the recurrence
// run along every block, for every power-of-two count up to past the table's chunk, on
// ordinary values and on infinities, NaN and subnormals.
TEST(HarmonicEquivalence, TransformAsTheBlockwiseRecurrence) {
  RandomInputs random(0x7f7f01);
  for (std::int64_t count = 1; count <= (std::int64_t{1} << 15); count *= 2) {
    for (const double specialRate : {0.0, 0.01}) {
      const std::vector<double> input =
          random.series(static_cast<std::int32_t>(2 * count), specialRate);
      std::vector<double> expected(input);
      reference::transformComplex(expected.data(), count);
      GuardedArray got(input.size());
      for (std::size_t i = 0; i < input.size(); ++i) got[i] = input[i];
      transformComplex(got.data(), count);
      ASSERT_TRUE(got.guardsIntact());
      ASSERT_EQ(firstDifference(got.data(), expected.data(), expected.size()), -1)
          << "count " << count << ", special rate " << specialRate;
    }
  }
}

TEST(HarmonicEquivalence, SmallSizesToleranceGrid) {
  RandomInputs random(0x4a2b01);
  const double tolerances[] = {0.0, 1e-12, 1e-6, 0.1, 2.0, std::numeric_limits<double>::quiet_NaN()};
  for (double tolerance : tolerances) {
    for (std::int32_t n = 2; n <= 40; ++n) {
      const std::vector<double> series = random.series(n, n % 7 == 0 ? 0.05 : 0.0);
      expectSameModel(series, n % 4, tolerance);
    }
  }
}

TEST(HarmonicEquivalence, RandomSeriesAndSeveralHarmonics) {
  RandomInputs random(0x4a2b02);
  for (int round = 0; round < 60; ++round) {
    const std::int32_t n = random.integer(2, 3000);
    std::vector<double> series = random.series(n, random.chance(0.2) ? 0.001 : 0.0);
    // A second cycle so that later harmonics have something to find.
    const double omega = random.uniform(0.01, 3.0), amplitude = random.ordinary();
    for (std::int32_t i = 0; i < n; ++i) series[static_cast<std::size_t>(i)] += amplitude * std::sin(omega * i);
    expectSameModel(series, random.integer(0, 8), random.chance(0.5) ? 1e-9 : 1e-4);
  }
}

TEST(HarmonicEquivalence, ConstantAndNonConvergingSeries) {
  expectSameModel(std::vector<double>(10, 5.0), 1, 1e-6);
  expectSameModel({1.0, 3.0}, 2, 1e-6);
  expectSameModel({1.0, std::numeric_limits<double>::infinity(), 2.0, 4.0}, 2, 1e-6);
}

}  // namespace
}  // namespace quillane::testing
