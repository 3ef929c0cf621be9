// The caller-owned workspace variants and the queries a host plans with: each variant gives its
// function's bits with a workspace of exactly the queried size (filled with garbage first, and
// reused from call to call), refuses a shorter or missing one without writing, and the sizes
// follow the stated formulas.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "perf_equivalence/random_inputs.h"
#include "quillane_toolkit.h"

namespace quillane::testing {
namespace {

std::int64_t workspaceSize(int function, std::int32_t length) {
  std::int64_t doubles = -1;
  EXPECT_EQ(quillane_workspace_size(function, length, &doubles), QUILLANE_OK);
  return doubles;
}

TEST(TrendLanes, AWholeKernelGroup) {
  std::int32_t lanes = 0;
  ASSERT_EQ(quillane_trend_lanes(&lanes), QUILLANE_OK);
  EXPECT_TRUE(lanes == 16 || lanes == 32) << lanes;
  EXPECT_EQ(quillane_trend_lanes(nullptr), QUILLANE_ERROR_ARGUMENT);
}

// The many-series and window sizes grow by 8 + L per value with L lanes for the widest kernel
// built, L (length + 3) + 8 length in all; rolling needs 6 window and a fixed staging; the
// weighted trend its three bands.
TEST(WorkspaceSize, FollowsTheStatedFormulas) {
  const std::int64_t many2 = workspaceSize(QUILLANE_WORKSPACE_HP_TREND_MANY, 2);
  const std::int64_t lanes = (many2 - 16) / 5;
  EXPECT_TRUE(lanes == 16 || lanes == 32) << lanes;
  for (const std::int32_t n : {2, 3, 10, 1000, 1 << 20}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(workspaceSize(QUILLANE_WORKSPACE_HP_TREND_MANY, n), 8 * n + lanes * (n + 3));
    EXPECT_EQ(workspaceSize(QUILLANE_WORKSPACE_HP_TREND_WINDOWS, n), 8 * n + lanes * (n + 3));
    EXPECT_EQ(workspaceSize(QUILLANE_WORKSPACE_HP_TREND_WEIGHTED, n), 3 * std::int64_t{n});
    EXPECT_EQ(workspaceSize(QUILLANE_WORKSPACE_HP_TREND_ROLLING, n) - 6 * std::int64_t{n},
              workspaceSize(QUILLANE_WORKSPACE_HP_TREND_ROLLING, 2) - 12);
  }
  const std::int64_t top = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(workspaceSize(QUILLANE_WORKSPACE_HP_TREND_MANY, INT32_MAX), 8 * top + lanes * (top + 3));
  std::int64_t doubles = -7;
  EXPECT_EQ(quillane_workspace_size(0, 10, &doubles), QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(quillane_workspace_size(5, 10, &doubles), QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(quillane_workspace_size(QUILLANE_WORKSPACE_HP_TREND_MANY, 1, &doubles),
            QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(doubles, -7);
  EXPECT_EQ(quillane_workspace_size(QUILLANE_WORKSPACE_HP_TREND_MANY, 10, nullptr),
            QUILLANE_ERROR_ARGUMENT);
}

// One function and its workspace variant on the same arguments: `plain` writes `expected`,
// `withWorkspace(workspace, doubles)` writes `got`.
struct VariantCase {
  const char* name;
  int function;
  std::int32_t length;
  std::function<int(std::vector<double>& out)> plain;
  std::function<int(std::vector<double>& out, double* workspace, std::int64_t doubles)>
      withWorkspace;
};

constexpr std::int32_t n = 300, count = 37, window = 45;

std::vector<VariantCase> variantCases(const std::vector<double>& block,
                                      const std::vector<double>& series,
                                      const std::vector<double>& weights) {
  const double* b = block.data();
  const double* s = series.data();
  const double* w = weights.data();
  return {
      {"Many", QUILLANE_WORKSPACE_HP_TREND_MANY, n,
       [=](std::vector<double>& o) {
         return quillane_hp_trend_many(b, n, count, s, 1, count, o.data(), n, 1);
       },
       [=](std::vector<double>& o, double* ws, std::int64_t d) {
         return quillane_workspace_hp_trend_many(b, n, count, s, 1, count, o.data(), n, 1, ws, d);
       }},
      {"Rolling", QUILLANE_WORKSPACE_HP_TREND_ROLLING, window,
       [=](std::vector<double>& o) { return quillane_hp_trend_rolling(b, n, window, s, o.data()); },
       [=](std::vector<double>& o, double* ws, std::int64_t d) {
         return quillane_workspace_hp_trend_rolling(b, n, window, s, o.data(), ws, d);
       }},
      {"Windows", QUILLANE_WORKSPACE_HP_TREND_WINDOWS, window,
       [=](std::vector<double>& o) {
         return quillane_hp_trend_windows(b, n, window, s, o.data(), window + 2);
       },
       [=](std::vector<double>& o, double* ws, std::int64_t d) {
         return quillane_workspace_hp_trend_windows(b, n, window, s, o.data(), window + 2, ws, d);
       }},
      {"Weighted", QUILLANE_WORKSPACE_HP_TREND_WEIGHTED, n,
       [=](std::vector<double>& o) { return quillane_hp_trend_weighted(b, n, s, w, o.data()); },
       [=](std::vector<double>& o, double* ws, std::int64_t d) {
         return quillane_workspace_hp_trend_weighted(b, n, s, w, o.data(), ws, d);
       }},
  };
}

TEST(WorkspaceVariants, BitForBitTheirFunctionsAndRefuseShortWorkspaces) {
  RandomInputs random(0x70a4);
  std::vector<double> block(QUILLANE_HP_BLOCK_SIZE);
  ASSERT_EQ(quillane_hp_block_from_period(40, block.data()), QUILLANE_OK);
  const std::vector<double> series = random.series(n * count, 0.01);
  std::vector<double> weights(series.size());
  for (std::size_t i = 0; i < weights.size(); ++i) weights[i] = i % 11 == 0 ? 0.0 : 1.0 + i % 3;
  const std::size_t outputSize = static_cast<std::size_t>(n) * (window + 2) * count;
  for (const VariantCase& c : variantCases(block, series, weights)) {
    SCOPED_TRACE(c.name);
    const std::int64_t doubles = workspaceSize(c.function, c.length);
    // Garbage in the workspace and guards after it: its contents are not read, nothing beyond
    // it is written.
    std::vector<double> workspace(static_cast<std::size_t>(doubles) + 8,
                                  std::numeric_limits<double>::quiet_NaN());
    std::vector<double> expected(outputSize, 0.25);
    ASSERT_EQ(c.plain(expected), QUILLANE_OK);
    for (int call = 0; call < 2; ++call) {
      std::vector<double> got(outputSize, 0.25);
      ASSERT_EQ(c.withWorkspace(got, workspace.data(), doubles), QUILLANE_OK);
      ASSERT_EQ(firstDifference(got.data(), expected.data(), got.size()), -1) << "call " << call;
    }
    for (std::size_t i = static_cast<std::size_t>(doubles); i < workspace.size(); ++i) {
      ASSERT_TRUE(std::isnan(workspace[i])) << "beyond the workspace at " << i;
    }
    std::vector<double> untouched(outputSize, 0.25);
    EXPECT_EQ(c.withWorkspace(untouched, workspace.data(), doubles - 1), QUILLANE_ERROR_ARGUMENT);
    EXPECT_EQ(c.withWorkspace(untouched, nullptr, doubles), QUILLANE_ERROR_ARGUMENT);
    EXPECT_EQ(firstDifference(untouched.data(), std::vector<double>(outputSize, 0.25).data(),
                              outputSize),
              -1);
  }
}

}  // namespace
}  // namespace quillane::testing
