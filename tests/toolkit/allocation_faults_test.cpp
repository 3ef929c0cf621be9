// The toolkit's working storage under failing allocation: each function that obtains storage is
// called with its k-th request failing, for k = 1, 2, ... until a call makes all its requests.
// Every failed call must report QUILLANE_ERROR_NO_MEMORY after exactly k requests, leave every
// caller array as it was and release every block it had obtained; no exception leaves it. The
// block functions and the one-sided trends make no request at all.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/allocation_ledger.h"
#include "quillane_toolkit.h"
#include "support/exact.h"

namespace {

using quillane::testing::allocationLedger;
using quillane::testing::GuardedArray;

constexpr std::int32_t valueCount = 60;

struct CallerArrays {
  GuardedArray series;
  GuardedArray output;
  GuardedArray block;

  CallerArrays() : series(4 * valueCount), output(4 * valueCount), block(QUILLANE_HP_BLOCK_SIZE) {
    for (std::size_t i = 0; i < series.size(); ++i) series[i] = 0.25 * double(i % 17);
    // The second stretch of values holds gaps, for the trends that treat NaN as missing.
    series[valueCount + 7] = series[valueCount + 30] = series[valueCount + 31] = 0.0 / 0.0;
    quillane_hp_block_from_period(10, block.data());
  }
  std::vector<std::vector<std::uint64_t>> snapshot() const {
    return {series.snapshot(), output.snapshot(), block.snapshot()};
  }
};

struct AllocatingCall {
  const char* name;
  std::size_t blocks;  // requests of a call that succeeds
  int (*call)(CallerArrays& a);
  std::size_t outer = 0;  // blocks held around a nested plain call, released after its own
};

const AllocatingCall allocatingCalls[] = {
    // The matrix rows, their factorisation and the rows of the lanes in flight, one block.
    {"Many", 1,
     [](CallerArrays& a) {
       return quillane_hp_trend_many(a.block.data(), valueCount, 4, a.series.data(), valueCount, 1,
                                     a.output.data(), valueCount, 1);
     }},
    // The factorisation and the staging of the last, part-filled group of windows, one block.
    {"Rolling", 1,
     [](CallerArrays& a) {
       return quillane_hp_trend_rolling(a.block.data(), valueCount, 9, a.series.data(),
                                        a.output.data());
     }},
    {"Windows", 1,
     [](CallerArrays& a) {
       return quillane_hp_trend_windows(a.block.data(), 20, 5, a.series.data(), a.output.data(),
                                        6);
     }},
    // A copy of the series and a window's span solve (three bands, weights, trend), then the
    // plain rolling trend's one block.
    {"RollingOmit", 7,
     [](CallerArrays& a) {
       return quillane_hp_trend_rolling_omit(a.block.data(), valueCount, 9,
                                             a.series.data() + valueCount, a.output.data());
     },
     6},
    // A window's span solve (three bands, weights), then the plain windows' one block.
    {"WindowsOmit", 5,
     [](CallerArrays& a) {
       return quillane_hp_trend_windows_omit(a.block.data(), 20, 5, a.series.data() + valueCount,
                                             a.output.data(), 6);
     },
     4},
    // The three bands, one block. The series serves as its own weights: not negative, zero at
    // every seventeenth value.
    {"Weighted", 1,
     [](CallerArrays& a) {
       return quillane_hp_trend_weighted(a.block.data(), valueCount, a.series.data(),
                                         a.series.data(), a.output.data());
     }},
    // The squared deviations from the centre (the series serves as its own centre's shift).
    {"RollingBands", 1,
     [](CallerArrays& a) {
       const double factor = 2.0;
       return quillane_bands_rolling(valueCount, 1, 7, 1, &factor, a.series.data(),
                                     a.series.data() + 1, a.output.data(), nullptr, nullptr,
                                     nullptr);
     }},
    // The filter, then the long double scratch it is built in.
    {"Channel", 2,
     [](CallerArrays& a) {
       return quillane_regression_channel(valueCount, 1, 9, 2, 0, nullptr, a.series.data(),
                                          a.output.data(), nullptr, nullptr, nullptr, nullptr);
     }},
    // The same, with the state (in the caller's memory) written only once both are held.
    {"ChannelStream", 2,
     [](CallerArrays& a) {
       const quillane_stream_config config{QUILLANE_STREAM_CHANNEL, 9, 2, 1, {2.0, 0.0, 0.0},
                                       nullptr};
       return quillane_stream_init(&config, a.output.data(), a.output.size() * sizeof(double));
     }},
};

class FailingAllocation : public ::testing::TestWithParam<AllocatingCall> {};

TEST_P(FailingAllocation, EveryRequestFailingReportsAndLeavesEverythingAsItWas) {
  const AllocatingCall& c = GetParam();
  for (std::size_t k = 1;; ++k) {
    SCOPED_TRACE("request " + std::to_string(k) + " fails");
    CallerArrays arrays;
    const auto before = arrays.snapshot();
    allocationLedger.arm(k);
    const int status = c.call(arrays);
    allocationLedger.disarm();

    ASSERT_FALSE(allocationLedger.overflow);
    EXPECT_EQ(allocationLedger.outstanding(), 0u) << "blocks leaked";
    EXPECT_TRUE(allocationLedger.releasedInnerFirst(c.outer));
    EXPECT_FALSE(allocationLedger.formMismatch);
    if (status == QUILLANE_OK) {
      EXPECT_EQ(allocationLedger.requests, c.blocks);
      EXPECT_EQ(k, c.blocks + 1);
      break;
    }
    EXPECT_EQ(status, QUILLANE_ERROR_NO_MEMORY);
    EXPECT_EQ(allocationLedger.requests, k) << "requests after the failed one";
    EXPECT_EQ(arrays.snapshot(), before);
    ASSERT_LE(k, c.blocks) << "failed although all blocks were obtained";
  }
}

INSTANTIATE_TEST_SUITE_P(Toolkit, FailingAllocation, ::testing::ValuesIn(allocatingCalls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NoAllocation, BlocksMakeNoRequest) {
  GuardedArray block(QUILLANE_HP_BLOCK_SIZE);
  allocationLedger.arm(1);
  EXPECT_EQ(quillane_hp_block_from_lambda(1600.0, block.data()), QUILLANE_OK);
  EXPECT_EQ(quillane_hp_block_from_period(40, block.data()), QUILLANE_OK);
  allocationLedger.disarm();
  EXPECT_EQ(allocationLedger.requests, 0u);
}

TEST(NoAllocation, OneSidedTrendsAndRefusedCountsMakeNoRequest) {
  CallerArrays a;
  allocationLedger.arm(1);
  EXPECT_EQ(quillane_hp_trend_one_sided(a.block.data(), valueCount, a.series.data(),
                                        a.output.data()),
            QUILLANE_OK);
  EXPECT_EQ(quillane_hp_trend_one_sided_weighted(a.block.data(), valueCount, a.series.data(),
                                                 a.series.data(), a.output.data()),
            QUILLANE_OK);
  EXPECT_EQ(quillane_hp_trend_weighted(a.block.data(), -1, a.series.data(), a.series.data(),
                                       a.output.data()),
            QUILLANE_ERROR_ARGUMENT);
  allocationLedger.disarm();
  EXPECT_EQ(allocationLedger.requests, 0u);
}

// With the caller's workspace no call obtains storage of its own.
TEST(NoAllocation, WorkspaceVariantsMakeNoRequest) {
  CallerArrays a;
  std::vector<double> workspace(4096);
  const auto size = static_cast<std::int64_t>(workspace.size());
  allocationLedger.arm(1);
  EXPECT_EQ(quillane_workspace_hp_trend_many(a.block.data(), valueCount, 1, a.series.data(),
                                             valueCount, 1, a.output.data(), valueCount, 1,
                                             workspace.data(), size),
            QUILLANE_OK);
  EXPECT_EQ(quillane_workspace_hp_trend_rolling(a.block.data(), valueCount, 9, a.series.data(),
                                                a.output.data(), workspace.data(), size),
            QUILLANE_OK);
  EXPECT_EQ(quillane_workspace_hp_trend_windows(a.block.data(), 20, 5, a.series.data(),
                                                a.output.data(), 6, workspace.data(), size),
            QUILLANE_OK);
  EXPECT_EQ(quillane_workspace_hp_trend_weighted(a.block.data(), valueCount, a.series.data(),
                                                 a.series.data(), a.output.data(),
                                                 workspace.data(), size),
            QUILLANE_OK);
  std::int32_t lanes = 0;
  std::int64_t doubles = 0;
  EXPECT_EQ(quillane_trend_lanes(&lanes), QUILLANE_OK);
  EXPECT_EQ(quillane_workspace_size(QUILLANE_WORKSPACE_HP_TREND_MANY, valueCount, &doubles),
            QUILLANE_OK);
  allocationLedger.disarm();
  EXPECT_EQ(allocationLedger.requests, 0u);
}

// The weighted trend checks its weights during the solve: a refusal then leaves the bands it
// obtained released and writes nothing.
TEST(WeightedTrendAllocation, RefusedWeightsReleaseTheBands) {
  for (const double spoiler : {-1.0, 0.0}) {
    CallerArrays a;
    GuardedArray weights(valueCount);
    weights.fill(0.0);
    weights[7] = 1.0;
    weights[30] = spoiler;
    const auto before = a.snapshot();
    allocationLedger.arm(0);
    const int status = quillane_hp_trend_weighted(a.block.data(), valueCount, a.series.data(),
                                                  weights.data(), a.output.data());
    allocationLedger.disarm();
    EXPECT_EQ(status, spoiler < 0 ? QUILLANE_ERROR_ARGUMENT : QUILLANE_ERROR_TOO_FEW_WEIGHTS);
    EXPECT_EQ(allocationLedger.requests, 1u);
    EXPECT_EQ(allocationLedger.outstanding(), 0u);
    EXPECT_EQ(a.snapshot(), before);
  }
}

}  // namespace
