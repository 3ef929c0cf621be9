// The working-storage rule for the toolkit's weighted and one-sided trends under failing
// allocation. The weighted trend obtains its three bands in three requests: with its k-th
// request failing it returns QUILLANE_ERROR_NO_MEMORY after exactly k requests, every caller
// array as it was and every block released in the order obtained; a refusal of its weights
// after the bands were obtained releases them too. The one-sided trends make no request.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/allocation_ledger.h"
#include "quillane.h"
#include "quillane_toolkit.h"
#include "support/exact.h"

namespace {

using quillane::testing::allocationLedger;
using quillane::testing::GuardedArray;

constexpr std::int32_t valueCount = 48;

struct CallerArrays {
  GuardedArray block;
  GuardedArray series;
  GuardedArray weights;
  GuardedArray trend;

  CallerArrays()
      : block(QUILLANE_HP_BLOCK_SIZE), series(valueCount), weights(valueCount), trend(valueCount) {
    prepareHPFDLL(8, block.data());
    for (std::int32_t i = 0; i < valueCount; ++i) {
      series[i] = 0.1 * i + (i % 3);
      weights[i] = i % 4 == 1 ? 0.0 : 1.0;
    }
  }
  std::vector<std::vector<std::uint64_t>> snapshot() const {
    return {block.snapshot(), series.snapshot(), weights.snapshot(), trend.snapshot()};
  }
  int weighted() {
    return quillane_hp_trend_weighted(block.data(), valueCount, series.data(), weights.data(),
                                      trend.data());
  }
};

TEST(WeightedTrendAllocation, EveryRequestFailingWritesNothingAndReleasesAll) {
  constexpr std::size_t bands = 3;
  for (std::size_t k = 1;; ++k) {
    SCOPED_TRACE("request " + std::to_string(k) + " fails");
    CallerArrays arrays;
    const auto before = arrays.snapshot();
    allocationLedger.arm(k);
    const int status = arrays.weighted();
    allocationLedger.disarm();

    ASSERT_FALSE(allocationLedger.overflow);
    EXPECT_EQ(allocationLedger.outstanding(), 0u) << "blocks leaked";
    EXPECT_TRUE(allocationLedger.releasedInOrder(0));
    EXPECT_FALSE(allocationLedger.formMismatch);
    if (status == QUILLANE_OK) {
      EXPECT_EQ(allocationLedger.requests, bands);
      EXPECT_EQ(k, bands + 1);
      break;
    }
    EXPECT_EQ(status, QUILLANE_ERROR_NO_MEMORY);
    EXPECT_EQ(allocationLedger.requests, k) << "requests after the failed one";
    EXPECT_EQ(arrays.snapshot(), before);
    ASSERT_LE(k, bands) << "failed although all blocks were obtained";
  }
}

// The weights are checked during the solve: a refusal then leaves the bands released and
// writes nothing.
TEST(WeightedTrendAllocation, RefusedWeightsReleaseTheBands) {
  for (const double spoiler : {-1.0, 0.0}) {
    CallerArrays arrays;
    for (std::int32_t i = 0; i < valueCount; ++i) arrays.weights[i] = i == 7 ? 1.0 : 0.0;
    arrays.weights[30] = spoiler;
    const auto before = arrays.snapshot();
    allocationLedger.arm(0);
    const int status = arrays.weighted();
    allocationLedger.disarm();
    EXPECT_EQ(status, spoiler < 0 ? QUILLANE_ERROR_ARGUMENT : QUILLANE_ERROR_TOO_FEW_WEIGHTS);
    EXPECT_EQ(allocationLedger.outstanding(), 0u);
    EXPECT_EQ(arrays.snapshot(), before);
  }
}

TEST(WeightedTrendAllocation, RefusedCountsAndOneSidedTrendsMakeNoRequest) {
  CallerArrays a;
  allocationLedger.arm(1);
  EXPECT_EQ(quillane_hp_trend_weighted(a.block.data(), -1, a.series.data(), a.weights.data(),
                                       a.trend.data()),
            QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(quillane_hp_trend_one_sided(a.block.data(), valueCount, a.series.data(),
                                        a.trend.data()),
            QUILLANE_OK);
  EXPECT_EQ(quillane_hp_trend_one_sided_weighted(a.block.data(), valueCount, a.series.data(),
                                                 a.weights.data(), a.trend.data()),
            QUILLANE_OK);
  allocationLedger.disarm();
  EXPECT_EQ(allocationLedger.requests, 0u);
}

}  // namespace
