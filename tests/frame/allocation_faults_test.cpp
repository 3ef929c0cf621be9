// The working-storage rule under failing allocation. Each routine that obtains storage is
// called with its k-th request failing, for k = 1, 2, ... until a call makes all its requests:
// every failed call must raise std::bad_alloc after exactly k requests (one per block, no
// retry), leave every caller array as it was, and release every block it had obtained: the
// blocks of one scope in the order obtained, an enclosing scope's blocks after them. The
// routines that need no storage must make no request at all.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "frame/allocation_ledger.h"
#include "quillane.h"
#include "quillane_toolkit.h"
#include "support/exact.h"

namespace {

using quillane::testing::allocationLedger;
using quillane::testing::GuardedArray;

constexpr std::size_t arrayLength = 48;

// The caller's arrays of one call: an input series, an output, and a prepared block.
struct CallerArrays {
  GuardedArray series;
  GuardedArray output;
  GuardedArray block;

  CallerArrays() : series(arrayLength), output(arrayLength), block(7) {
    for (std::size_t i = 0; i < arrayLength; ++i) {
      series[i] = std::sin(0.4 * double(i)) + 0.1 * double(i);
    }
    prepareHPFDLL(8, block.data());
  }
  std::vector<std::vector<std::uint64_t>> snapshot() const {
    return {series.snapshot(), output.snapshot(), block.snapshot()};
  }
};

struct AllocatingCall {
  const char* name;
  std::size_t blocks;     // requests of a call that succeeds
  std::size_t enclosing;  // leading blocks that outlive the rest and are released last
  void (*call)(std::int32_t valueCount, CallerArrays& a);
  std::int32_t valueCount;
};

const AllocatingCall allocatingCalls[] = {
    // One coefficient block, then the three bands in one block; the coefficient block is
    // released after the bands.
    {"HPFDLL", 2, 1,
     [](std::int32_t n, CallerArrays& a) { HPFDLL(8, n, a.series.data(), a.output.data()); }, 40},
    // The three bands, one block.
    {"HPFDLLnoLambda", 1, 0,
     [](std::int32_t n, CallerArrays& a) {
       HPFDLLnoLambda(0, n, 5, a.block.data(), a.series.data(), a.output.data());
     },
     40},
    // The scratch series (the periodogram grid), then four single cells.
    {"calculateQuillaneDll", 5, 0,
     [](std::int32_t n, CallerArrays& a) {
       calculateQuillaneDll(n, 2, 1e-6, a.series.data(), a.output.data());
     },
     40},
    // Ten matrix rows, the right-hand side, the coefficients, the power sums: fixed sizes,
    // whatever the span, so it stays last (see countSizedCalls).
    {"iRegrV1", 13, 0,
     [](std::int32_t span, CallerArrays& a) {
       iRegrV1(span, 4, 3, a.series.data(), a.output.data());
     },
     30},
};

// The calls whose storage is sized by their count: all but the last.
constexpr std::size_t countSizedCalls = std::size(allocatingCalls) - 1;

class FailingAllocation : public ::testing::TestWithParam<AllocatingCall> {};

TEST_P(FailingAllocation, EveryRequestFailingLeavesCallerArraysAndReleasesAll) {
  const AllocatingCall& c = GetParam();
  for (std::size_t k = 1;; ++k) {
    SCOPED_TRACE("request " + std::to_string(k) + " fails");
    CallerArrays arrays;
    const auto before = arrays.snapshot();
    bool failed = false;
    allocationLedger.arm(k);
    try {
      c.call(c.valueCount, arrays);
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    allocationLedger.disarm();

    ASSERT_FALSE(allocationLedger.overflow);
    EXPECT_EQ(allocationLedger.outstanding(), 0u) << "blocks leaked";
    EXPECT_TRUE(allocationLedger.releasedInOrder(c.enclosing));
    EXPECT_FALSE(allocationLedger.formMismatch);
    if (!failed) {
      EXPECT_EQ(allocationLedger.requests, c.blocks);
      EXPECT_EQ(k, c.blocks + 1);
      break;
    }
    EXPECT_EQ(allocationLedger.requests, k) << "requests after the failed one";
    EXPECT_EQ(arrays.snapshot(), before);
    ASSERT_LE(k, c.blocks) << "failed although all blocks were obtained";
  }
}

INSTANTIATE_TEST_SUITE_P(Exports, FailingAllocation, ::testing::ValuesIn(allocatingCalls),
                         [](const auto& info) { return std::string(info.param.name); });

// A negative count cannot be sized: the request is made for the largest size, fails, and
// nothing has been written.
class NegativeCount : public ::testing::TestWithParam<AllocatingCall> {};

TEST_P(NegativeCount, AsksForTheLargestSizeAndWritesNothing) {
  const AllocatingCall& c = GetParam();
  for (std::int32_t count : {-1, std::numeric_limits<std::int32_t>::min()}) {
    CallerArrays arrays;
    const auto before = arrays.snapshot();
    allocationLedger.arm(0);
    EXPECT_THROW(c.call(count, arrays), std::bad_alloc) << count;
    allocationLedger.disarm();
    ASSERT_GE(allocationLedger.requests, 1u);
    EXPECT_EQ(allocationLedger.sizes[allocationLedger.requests - 1],
              std::numeric_limits<std::size_t>::max());
    EXPECT_EQ(allocationLedger.outstanding(), 0u);
    EXPECT_EQ(arrays.snapshot(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Exports, NegativeCount,
                         ::testing::ValuesIn(allocatingCalls, allocatingCalls + countSizedCalls),
                         [](const auto& info) { return std::string(info.param.name); });

// The sizes the header states for the harmonic model: with a harmonic the scratch array holds
// the periodogram grid, the smallest power of two at least 2 N (so 2N <= K < 4N); without one
// it holds N doubles; then four single doubles.
struct ScratchSize {
  std::int32_t valueCount;
  std::int32_t harmonics;
  std::size_t scratchDoubles;
};

TEST(HarmonicStorage, SizesAsTheHeaderStates) {
  const ScratchSize sizes[] = {{40, 2, 128}, {48, 1, 128}, {32, 1, 64}, {33, 3, 128},
                               {2, 1, 4},    {3, 1, 8},    {48, 0, 48}, {48, -1, 48}};
  for (const ScratchSize& c : sizes) {
    CallerArrays a;
    allocationLedger.arm(0);
    calculateQuillaneDll(c.valueCount, c.harmonics, 1e-6, a.series.data(), a.output.data());
    allocationLedger.disarm();
    ASSERT_EQ(allocationLedger.requests, 5u);
    EXPECT_EQ(allocationLedger.sizes[0], c.scratchDoubles * sizeof(double))
        << c.valueCount << " values, " << c.harmonics << " harmonics";
    for (std::size_t cell = 1; cell < 5; ++cell) {
      EXPECT_EQ(allocationLedger.sizes[cell], sizeof(double));
    }
  }
}

// The trend solve takes its three bands as one request of 24 n bytes (after HPFDLL's block of
// seven doubles): a call's storage in one block is what lets glibc's heap keep it between calls
// instead of returning it to the system and faulting it in again.
TEST(TrendStorage, ThreeBandsInOneRequest) {
  for (const std::int32_t n : {4, 40}) {
    CallerArrays a;
    allocationLedger.arm(0);
    HPFDLL(8, n, a.series.data(), a.output.data());
    allocationLedger.disarm();
    ASSERT_EQ(allocationLedger.requests, 2u);
    EXPECT_EQ(allocationLedger.sizes[0], 7 * sizeof(double));
    EXPECT_EQ(allocationLedger.sizes[1], 3 * sizeof(double) * static_cast<std::size_t>(n));
    allocationLedger.arm(0);
    HPFDLLnoLambda(0, n, 0, a.block.data(), a.series.data(), a.output.data());
    allocationLedger.disarm();
    ASSERT_EQ(allocationLedger.requests, 1u);
    EXPECT_EQ(allocationLedger.sizes[0], 3 * sizeof(double) * static_cast<std::size_t>(n));
  }
}

// The toolkit's harmonic function reports a failed request as a status: nothing written,
// nothing kept, whichever request fails (the records' block, then the model's storage).
TEST(HarmonicStorage, ToolkitComponentsReportNoMemoryAndWriteNothing) {
  const std::int32_t n = static_cast<std::int32_t>(arrayLength);
  for (std::size_t k = 1;; ++k) {
    SCOPED_TRACE("request " + std::to_string(k) + " fails");
    CallerArrays arrays;
    std::vector<quillane_harmonic_component> records(2);
    std::memset(records.data(), 0x3C, records.size() * sizeof records[0]);
    const auto recordsBefore = records;
    const auto before = arrays.snapshot();
    allocationLedger.arm(k);
    const int status = quillane_harmonic_components(n, 2, 1e-6, arrays.series.data(),
                                                    arrays.output.data(), records.data());
    allocationLedger.disarm();
    EXPECT_EQ(allocationLedger.outstanding(), 0u) << "blocks leaked";
    if (status == QUILLANE_OK) {
      EXPECT_EQ(k, 7u) << "the records' block and the model's five";
      break;
    }
    EXPECT_EQ(status, QUILLANE_ERROR_NO_MEMORY);
    EXPECT_EQ(arrays.snapshot(), before);
    EXPECT_EQ(std::memcmp(records.data(), recordsBefore.data(), records.size() * sizeof records[0]),
              0);
    ASSERT_LE(k, 6u);
  }
}

// quillane_harmonic_fit under each method: whichever request fails, a status with nothing
// written and nothing kept (the refinement's storage is obtained before the model's).
TEST(HarmonicStorage, ToolkitFitReportsNoMemoryAndWritesNothing) {
  const std::int32_t n = static_cast<std::int32_t>(arrayLength);
  for (std::int32_t method : {QUILLANE_HARMONIC_ITERATION, QUILLANE_HARMONIC_ML,
                              QUILLANE_HARMONIC_ML_PRESENT}) {
    for (std::size_t k = 1;; ++k) {
      SCOPED_TRACE("method " + std::to_string(method) + ", request " + std::to_string(k));
      CallerArrays arrays;
      std::vector<quillane_harmonic_component> records(2);
      std::memset(records.data(), 0x3C, records.size() * sizeof records[0]);
      const auto recordsBefore = records;
      double mean = 0.5;
      const auto before = arrays.snapshot();
      allocationLedger.arm(k);
      const int status = quillane_harmonic_fit(n, 2, 1e-6, method, arrays.series.data(),
                                               arrays.output.data(), &mean, records.data());
      allocationLedger.disarm();
      EXPECT_EQ(allocationLedger.outstanding(), 0u) << "blocks leaked";
      if (status == QUILLANE_OK) break;
      EXPECT_EQ(status, QUILLANE_ERROR_NO_MEMORY);
      EXPECT_EQ(arrays.snapshot(), before);
      EXPECT_EQ(mean, 0.5);
      EXPECT_EQ(
          std::memcmp(records.data(), recordsBefore.data(), records.size() * sizeof records[0]),
          0);
      ASSERT_LE(k, 12u);
    }
  }
}

// A refined fit's storage is one block after the small vectors of the records (and, under
// ML_PRESENT, the marks of the present samples): for N = 48, H = 2 (p = 5, q = 7, K = 128) the
// refinement's 2NH + p p + p + 2 (H + p + q q + q) + 2q = 362 doubles and 7H starts, with the
// model builder's K + 4 under ML (its grid serving the periodogram start) and a grid of K of
// its own under ML_PRESENT.
TEST(HarmonicStorage, RefinedFitTakesOneBlock) {
  struct Case {
    std::int32_t method;
    std::size_t requests;
    std::size_t blockDoubles;
  };
  for (const Case& c : {Case{QUILLANE_HARMONIC_ML, 2, 128 + 4 + 362 + 14},
                        Case{QUILLANE_HARMONIC_ML_PRESENT, 3, 362 + 128 + 14}}) {
    SCOPED_TRACE("method " + std::to_string(c.method));
    CallerArrays arrays;
    std::vector<quillane_harmonic_component> records(2);
    double mean = 0.0;
    allocationLedger.arm(0);
    const int status = quillane_harmonic_fit(static_cast<std::int32_t>(arrayLength), 2, 1e-6,
                                             c.method, arrays.series.data(),
                                             arrays.output.data(), &mean, records.data());
    allocationLedger.disarm();
    ASSERT_EQ(status, QUILLANE_OK);
    ASSERT_EQ(allocationLedger.requests, c.requests);
    EXPECT_EQ(allocationLedger.sizes[c.requests - 1], c.blockDoubles * sizeof(double));
  }
}

// These routines work on the caller's arrays and their own locals only.
TEST(NoAllocation, PrepareAndBandRoutinesMakeNoRequest) {
  CallerArrays a;
  std::vector<double> bands(6 * arrayLength);
  double* b = bands.data();
  const std::int32_t n = static_cast<std::int32_t>(arrayLength);
  allocationLedger.arm(1);
  prepareHPFDLL(12, a.block.data());
  sigmaBands(n, 1.0, 2.0, a.series.data(), a.output.data(), b, b + n, b + 2 * n, b + 3 * n);
  sigma3Bands(n, 1.0, 2.0, 3.0, a.series.data(), a.output.data(), b, b + n, b + 2 * n,
              b + 3 * n, b + 4 * n, b + 5 * n);
  sigmaBands(-1, 1.0, 2.0, a.series.data(), a.output.data(), b, b + n, b + 2 * n, b + 3 * n);
  allocationLedger.disarm();
  EXPECT_EQ(allocationLedger.requests, 0u);
}

}  // namespace
