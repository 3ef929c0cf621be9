// The exported harmonic model: worked cases, exact models, and what it reads and writes for
// counts outside the contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "harmonic_stage.h"
#include "quillane.h"
#include "support/exact.h"
#include "support/guard_page.h"
#include "vectors/harmonic_vectors.h"

namespace quillane {
namespace {

using vectors::operator<<;
using testing::GuardedArray;
using vectors::ModelCase;
using vectors::SinusoidWorkedCase;

// Fills a guarded array element by element through its index, so the guards around the elements
// stay as the constructor left them. The count must not be negative: the cast to an unsigned size
// would turn -1 into a huge length.
GuardedArray guardedCopy(const double* values, std::int32_t count) {
  GuardedArray array(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) array[static_cast<std::size_t>(i)] = values[i];
  return array;
}

// For death tests: the export on `valueCount` (0 or 1) elements placed flush against an
// inaccessible page, so that any access beyond them faults. Exits 0 when the call returns with
// the series intact and, for one element, model[0] NaN.
[[noreturn]] void callAtPageEnd(std::int32_t valueCount, std::int32_t harmonics, double tolerance) {
  const auto size = static_cast<std::size_t>(valueCount);
  const testing::GuardedExtent series(size, testing::GuardSide::after);
  const testing::GuardedExtent model(size, testing::GuardSide::after);
  // With size 0 there is no element to store into, and first() already points at the inaccessible
  // page, so this store must stay conditional.
  if (size > 0) series.first()[0] = 0.1;
  calculateQuillaneDll(valueCount, harmonics, tolerance, series.first(), model.first());
  // The short circuit matters: for size 0 neither element may be read. For one element, comparing
  // with 0.1 exactly is right because the series must come back unchanged, not merely close.
  const bool sound = size == 0 || (std::isnan(model.first()[0]) && series.first()[0] == 0.1);
  // Leaves the child process with the verdict as its exit code. A fault in the call ends the child
  // by a signal instead, which ExitedWithCode(0) does not accept either.
  std::exit(sound ? 0 : 1);
}

class ModelCases : public ::testing::TestWithParam<ModelCase> {};

// Each row states a single expected value, which every element of the model must equal.
TEST_P(ModelCases, EveryElement) {
  const ModelCase& c = GetParam();
  GuardedArray series = guardedCopy(c.series, c.valueCount);
  GuardedArray model(static_cast<std::size_t>(c.valueCount));
  // Snapshots hold bit patterns as integers, so comparing them later works for NaN elements too
  // and tells -0 from +0.
  const auto seriesBefore = series.snapshot();

  calculateQuillaneDll(c.valueCount, c.harmonics, c.tolerance, series.data(), model.data());

  for (std::size_t k = 0; k < model.size(); ++k) {
    SCOPED_TRACE(::testing::Message() << "model[" << k << "]");
    // NaN compares unequal to everything, itself included, so an expected NaN needs its own
    // branch.
    if (std::isnan(c.model)) {
      EXPECT_TRUE(std::isnan(model[k])) << testing::describe(model[k]);
      // Rules out an element that still holds the array's initial sentinel, so the NaN must have
      // been written by the call.
      EXPECT_NE(testing::bitsOf(model[k]), GuardedArray::sentinelBits);
    } else {
      EXPECT_SAME_BITS(model[k], c.model);
    }
  }
  EXPECT_TRUE(model.guardsIntact());
  EXPECT_EQ(series.snapshot(), seriesBefore);
}

INSTANTIATE_TEST_SUITE_P(Harmonic, ModelCases, ::testing::ValuesIn(vectors::modelCases),
                         testing::CaseName());

class SinusoidModel : public ::testing::TestWithParam<SinusoidWorkedCase> {};

// Checks the same output twice: against rounded values, which pass when a row states none, and
// then against exact bits, which always apply. Elements 0 and 1 are read directly, so a row needs
// at least two samples.
TEST_P(SinusoidModel, WorkedCase) {
  const SinusoidWorkedCase& c = GetParam();
  const std::vector<double> values = testing::sampleSeries(c.valueCount, c.series);
  GuardedArray series = guardedCopy(values.data(), c.valueCount);
  GuardedArray model(values.size());
  const auto seriesBefore = series.snapshot();

  calculateQuillaneDll(c.valueCount, 1, c.tolerance, series.data(), model.data());

  EXPECT_MATCHES_ROUNDED(model[0], c.model0);
  EXPECT_MATCHES_ROUNDED(model[1], c.model1);
  double largest = 0.0;
  for (std::size_t k = 0; k < values.size(); ++k) {
    // std::max keeps its first argument when the second is NaN, so a NaN element would not show in
    // the largest deviation. The digest below, taken over all valueCount elements, covers that
    // case.
    largest = std::max(largest, std::fabs(model[k] - values[k]));
  }
  EXPECT_MATCHES_ROUNDED(largest, c.largestDeviation);
  EXPECT_SAME_BITS(model[0], c.bits.model0);
  EXPECT_SAME_BITS(model[1], c.bits.model1);
  EXPECT_SAME_BITS(model[values.size() - 1], c.bits.modelLast);
  EXPECT_EQ(vectors::bitsDigest(model.data(), c.valueCount), c.bits.modelDigest);
  EXPECT_TRUE(model.guardsIntact());
  EXPECT_EQ(series.snapshot(), seriesBefore);
}

INSTANTIATE_TEST_SUITE_P(Harmonic, SinusoidModel, ::testing::ValuesIn(vectors::sinusoidWorkedCases),
                         testing::CaseName());

// valueCount 0 asks for empty storage and writes nothing, whatever the harmonics.
class EmptySeries : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(EmptySeries, WritesNothing) {
  GuardedArray series(0), model(0);
  const auto seriesBefore = series.snapshot();
  const auto modelBefore = model.snapshot();
  calculateQuillaneDll(0, GetParam(), 1e-6, series.data(), model.data());
  EXPECT_EQ(series.snapshot(), seriesBefore);
  EXPECT_EQ(model.snapshot(), modelBefore);
}

// Both arrays begin at an inaccessible page: any read or write faults in the child.
TEST_P(EmptySeries, ReadsNothing) {
  const std::int32_t harmonics = GetParam();
  EXPECT_EXIT(callAtPageEnd(0, harmonics, 1e-6), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Harmonic, EmptySeries, ::testing::Values(0, -3, 1, 5),
                         [](const auto& info) {
                           // Test names may not contain a minus sign, so the sign is spelled out:
                           // -3 becomes HarmonicsMinus3 and 5 becomes Harmonics5.
                           const std::int32_t h = info.param;
                           return (h < 0 ? "HarmonicsMinus" : "Harmonics") +
                                  std::to_string(std::abs(h));
                         });

// One sample with harmonics >= 1: the NaN of a failed fit in model[0], and nothing past element 0
// of either array is read (the next page is inaccessible) or written.
struct OneSampleCase {
  const char* name;
  std::int32_t harmonics;
  double tolerance;
};

class OneSample : public ::testing::TestWithParam<OneSampleCase> {};

// The assertions on the values run inside the child, in callAtPageEnd; here only its exit code is
// seen. Each row expects NaN in model[0], whatever its tolerance or harmonic count.
TEST_P(OneSample, TouchesOnlyElementZero) {
  const OneSampleCase c = GetParam();
  EXPECT_EXIT(callAtPageEnd(1, c.harmonics, c.tolerance), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Harmonic, OneSample,
                         ::testing::Values(OneSampleCase{"OneHarmonic", 1, 1e-6},
                                           OneSampleCase{"ToleranceTwo", 1, 2.0},
                                           OneSampleCase{"ToleranceNaN", 1, vectors::harmonicNaN},
                                           OneSampleCase{"FourHarmonics", 4, 1e-6}),
                         testing::CaseName());

// A negative count cannot be sized: std::bad_alloc before anything is written.
struct NegativeCountCase {
  const char* name;
  std::int32_t valueCount;
  std::int32_t harmonics;
};

class NegativeCount : public ::testing::TestWithParam<NegativeCountCase> {};

TEST_P(NegativeCount, FailsOutOfMemoryWithModelUnchanged) {
  const NegativeCountCase c = GetParam();
  // Three real elements with distinct known values stand behind the negative count, so a write to
  // any of them before the throw changes a snapshot.
  GuardedArray series{1.0, 2.0, 4.0}, model{-1.0, -2.0, -3.0};
  const auto seriesBefore = series.snapshot();
  const auto modelBefore = model.snapshot();
  // The exception must leave the call itself, and the snapshots are compared only afterwards, so
  // they show the state the caller is left with.
  EXPECT_THROW(calculateQuillaneDll(c.valueCount, c.harmonics, 1e-6, series.data(), model.data()),
               std::bad_alloc);
  EXPECT_EQ(model.snapshot(), modelBefore);
  EXPECT_EQ(series.snapshot(), seriesBefore);
}

// The row with no harmonics shows that the failure does not depend on a harmonic being fitted. The
// most negative count is the extreme of the range, and its negation does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(Harmonic, NegativeCount,
                         ::testing::Values(NegativeCountCase{"MinusOneOneHarmonic", -1, 1},
                                           NegativeCountCase{"MinusOneNoHarmonic", -1, 0},
                                           NegativeCountCase{
                                               "MostNegativeTwoHarmonics",
                                               std::numeric_limits<std::int32_t>::min(), 2}),
                         testing::CaseName());

}  // namespace
}  // namespace quillane
