// Series of one to four values through every function that takes them. One or two values are
// their own trend; three solve I + lambda K'K exactly (a constant or a line comes back to the
// bit, anything else agrees with a dense long double solve); four go through the banded sweep.
// Each row of the table runs through the C exports and the toolkit, which must all give the
// same bits.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "quillane.h"
#include "quillane_toolkit.h"
#include "support/exact.h"
#include "trend/dense_reference.h"

namespace {

struct ShortCase {
  const char* name;
  double lambda;  // 0 for the block of prepareHPFDLL(period)
  std::int32_t period;
  std::vector<double> series;
  bool exact;  // the trend is the series itself
};

// By name: GoogleTest would otherwise print the case byte by byte, padding included, which
// valgrind reports as uninitialised.
void PrintTo(const ShortCase& c, std::ostream* out) { *out << c.name; }

const ShortCase shortCases[] = {
    {"OneValue", 1600, 0, {791.5}, true},
    {"TwoValuesConstant", 1600, 0, {100, 100}, true},
    {"TwoValuesLine", 0, 6, {1, 2}, true},
    {"TwoValuesApart", 129600, 0, {-3.25e10, 7.5e-300}, true},
    {"ThreeValuesConstant", 1600, 0, {791.25, 791.25, 791.25}, true},
    {"ThreeValuesConstantPeriod40", 0, 40, {2710.3, 2710.3, 2710.3}, true},
    {"ThreeValuesLine", 129600, 0, {1, 2, 3}, true},
    {"ThreeValuesFallingLine", 0, 6, {2.5, 0.5, -1.5}, true},
    {"ThreeValuesBent", 1, 0, {1, 2, 4}, false},
    {"ThreeValuesLogGdp", 1600, 0, {7.8244, 7.8388, 7.8480}, false},
    {"ThreeValuesNoisy", 0, 24, {3.1, -2.7, 5.9}, false},
    {"FourValues", 1600, 0, {1, 3, 2, 5}, false},
};

std::vector<double> blockOf(const ShortCase& c) {
  std::vector<double> block(QUILLANE_HP_BLOCK_SIZE, 0.0);
  if (c.period != 0) {
    prepareHPFDLL(c.period, block.data());
  } else {
    EXPECT_EQ(quillane_hp_block_from_lambda(c.lambda, block.data()), QUILLANE_OK);
  }
  return block;
}

class ShortSeries : public ::testing::TestWithParam<ShortCase> {};

TEST_P(ShortSeries, TheExportTrendIsTheSeriesOrTheDenseSolve) {
  const ShortCase& c = GetParam();
  const auto n = static_cast<std::int32_t>(c.series.size());
  const std::vector<double> block = blockOf(c);
  std::vector<double> trend(c.series.size() + 1, -1.0);
  HPFDLLnoLambda(0, n, 0, block.data(), c.series.data(), trend.data());
  EXPECT_SAME_BITS(trend[c.series.size()], -1.0) << "written beyond the trend";
  if (c.exact) {
    for (std::int32_t i = 0; i < n; ++i) EXPECT_SAME_BITS(trend[i], c.series[i]) << i;
    return;
  }
  const long double lambda = block[0];
  const auto reference = quillane::testing::solveDense(
      quillane::testing::trendMatrix(std::vector<long double>(c.series.size(), 1.0L), lambda),
      std::vector<long double>(c.series.begin(), c.series.end()));
  long double largest = 0;
  for (long double v : reference) largest = std::max(largest, std::fabs(v));
  // A backward-stable solve: within n eps cond(A) |x|, cond(A) <= 1 + 16 lambda.
  const long double bound = n * DBL_EPSILON * (1 + 16 * lambda) * largest;
  for (std::int32_t i = 0; i < n; ++i) EXPECT_LE(std::fabs(trend[i] - reference[i]), bound) << i;
}

TEST_P(ShortSeries, EveryFunctionGivesTheExportBits) {
  const ShortCase& c = GetParam();
  const auto n = static_cast<std::int32_t>(c.series.size());
  const std::vector<double> block = blockOf(c);
  const double* s = c.series.data();
  std::vector<double> expected(c.series.size());
  HPFDLLnoLambda(0, n, 0, block.data(), s, expected.data());
  if (c.period != 0) {
    std::vector<double> own(c.series.size());
    HPFDLL(c.period, n, s, own.data());
    for (std::int32_t i = 0; i < n; ++i) EXPECT_SAME_BITS(own[i], expected[i]) << "HPFDLL " << i;
  }
  const std::vector<double> ones(c.series.size(), 1.0);
  auto whole = [&](const char* name, auto call) {
    std::vector<double> got(c.series.size());
    ASSERT_EQ(call(got.data()), QUILLANE_OK) << name;
    for (std::int32_t i = 0; i < n; ++i) EXPECT_SAME_BITS(got[i], expected[i]) << name << " " << i;
  };
  auto last = [&](const char* name, auto call) {
    std::vector<double> got(c.series.size());
    ASSERT_EQ(call(got.data()), QUILLANE_OK) << name;
    EXPECT_SAME_BITS(got[n - 1], expected[n - 1]) << name;
  };
  // The one-sided trend's value at i is the last value of the trend of the first i + 1 values.
  last("one_sided", [&](double* t) { return quillane_hp_trend_one_sided(block.data(), n, s, t); });
  if (n < 2) return;
  last("one_sided_weighted", [&](double* t) {
    return quillane_hp_trend_one_sided_weighted(block.data(), n, s, ones.data(), t);
  });
  whole("many", [&](double* t) {
    return quillane_hp_trend_many(block.data(), n, 1, s, n, 1, t, n, 1);
  });
  whole("weighted", [&](double* t) {
    return quillane_hp_trend_weighted(block.data(), n, s, ones.data(), t);
  });
  whole("windows", [&](double* t) {
    return quillane_hp_trend_windows(block.data(), n, n, s, t, n);
  });
  whole("windows_omit", [&](double* t) {
    return quillane_hp_trend_windows_omit(block.data(), n, n, s, t, n);
  });
  last("rolling", [&](double* t) { return quillane_hp_trend_rolling(block.data(), n, n, s, t); });
  last("rolling_omit",
       [&](double* t) { return quillane_hp_trend_rolling_omit(block.data(), n, n, s, t); });
}

INSTANTIATE_TEST_SUITE_P(Table, ShortSeries, ::testing::ValuesIn(shortCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Many windows of two and three values in one call, in SIMD-lane groups and a partial group:
// every window's trend is that of the export on it, and rolling in place gives the same bits.
TEST(ShortWindows, ManyWindowsEachAsTheExport) {
  std::vector<double> block(QUILLANE_HP_BLOCK_SIZE);
  ASSERT_EQ(quillane_hp_block_from_lambda(1600, block.data()), QUILLANE_OK);
  std::vector<double> series(41);
  for (std::size_t i = 0; i < series.size(); ++i) series[i] = std::sin(0.7 * i) * 10 + 0.25 * i;
  const auto n = static_cast<std::int32_t>(series.size());
  for (std::int32_t window : {2, 3}) {
    const std::int32_t windows = n - window + 1;
    std::vector<double> trends(static_cast<std::size_t>(windows * window));
    std::vector<double> last(series.size()), inPlace = series;
    ASSERT_EQ(quillane_hp_trend_windows(block.data(), n, window, series.data(), trends.data(),
                                        window), QUILLANE_OK);
    ASSERT_EQ(quillane_hp_trend_rolling(block.data(), n, window, series.data(), last.data()),
              QUILLANE_OK);
    ASSERT_EQ(quillane_hp_trend_rolling(block.data(), n, window, inPlace.data(), inPlace.data()),
              QUILLANE_OK);
    for (std::int32_t k = 0; k < windows; ++k) {
      std::vector<double> one(static_cast<std::size_t>(window));
      HPFDLLnoLambda(0, window, k, block.data(), series.data(), one.data());
      for (std::int32_t j = 0; j < window; ++j) {
        EXPECT_SAME_BITS(trends[k * window + j], one[j]) << "window " << window << " k " << k;
      }
      EXPECT_SAME_BITS(last[k + window - 1], one[window - 1]) << "rolling k " << k;
      EXPECT_SAME_BITS(inPlace[k + window - 1], one[window - 1]) << "in place k " << k;
    }
  }
}

// The error of quillane_hp_trend_weighted on three values over the bound of a backward-stable
// solve of W + lambda K'K, n eps cond(A) max|x| (cond in the infinity norm from the dense
// inverse).
double errorOverStableBound(const double* block, const double* y, const double* w) {
  using quillane::testing::Matrix;
  using quillane::testing::solveDense;
  double x[3];
  EXPECT_EQ(quillane_hp_trend_weighted(block, 3, y, w, x), QUILLANE_OK);
  const Matrix a = quillane::testing::trendMatrix({w[0], w[1], w[2]}, block[0]);
  std::vector<long double> b(3);
  for (int i = 0; i < 3; ++i) b[i] = w[i] > 0 ? w[i] * static_cast<long double>(y[i]) : 0.0L;
  const auto ref = solveDense(a, b);
  long double normA = 0, normInverse = 0, largest = 0, error = 0;
  std::vector<long double> rowSums(3, 0.0L);
  for (int col = 0; col < 3; ++col) {
    std::vector<long double> unit(3, 0.0L);
    unit[col] = 1;
    const auto column = solveDense(a, unit);
    for (int r = 0; r < 3; ++r) rowSums[r] += std::fabs(column[r]);
  }
  for (int r = 0; r < 3; ++r) {
    long double rowSum = 0;
    for (long double v : a[r]) rowSum += std::fabs(v);
    normA = std::max(normA, rowSum);
    normInverse = std::max(normInverse, rowSums[r]);
    largest = std::max(largest, std::fabs(ref[r]));
    error = std::max(error, std::fabs(x[r] - ref[r]));
  }
  const long double bound = 3 * DBL_EPSILON * normA * normInverse * largest;
  return bound > 0 ? static_cast<double>(error / bound) : (error == 0 ? 0.0 : INFINITY);
}

// A value far from its neighbours under a small weight: the trend stays near the neighbours.
// The unweighted closed form divided through by the weights (x1 = y1 + 2 v / w1) loses |y1| /
// |x| to cancellation here, 180 times the bound; then weights 0, 1 or far apart (2^-12 to
// 2^13) at random.
TEST(ShortWeighted, ThreeValuesWithinTheStableBound) {
  double block[QUILLANE_HP_BLOCK_SIZE];
  prepareHPFDLL(6, block);
  const double y[3] = {0.1, 1000, 0.1}, w[3] = {4, 1e-6, 7};
  EXPECT_LE(errorOverStableBound(block, y, w), 1.0);
  std::uint64_t state = 0x5eed3;
  const auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
  };
  double worst = 0;
  for (std::int32_t period : {2, 3, 6, 10, 40, 100, 400}) {
    prepareHPFDLL(period, block);
    for (int round = 0; round < 4000; ++round) {
      double ys[3], ws[3];
      int positive = 0;
      for (int i = 0; i < 3; ++i) {
        ys[i] = 10 * next() - 5 + i;
        const double kind = next();
        ws[i] = kind < 0.25 ? 0.0
                            : (kind < 0.5 ? 1.0
                                          : std::ldexp(1 + next(),
                                                       static_cast<int>(25 * next()) - 12));
        positive += ws[i] > 0 ? 1 : 0;
      }
      if (positive < 2) continue;
      const double ratio = errorOverStableBound(block, ys, ws);
      ASSERT_LE(ratio, 1.0) << "period " << period << " round " << round;
      worst = std::max(worst, ratio);
    }
  }
  RecordProperty("worstErrorOverBound", std::to_string(worst));
}

}  // namespace
