// Rolling and windowed trends of a series with missing values (NaN): windows without a gap
// keep the plain functions' bits, a window with one is the weighted trend of its span (weight
// 1 present, 0 missing) with NaN outside the span, and lambda 0 with a bridged gap is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "quillane_toolkit.h"
#include "support/exact.h"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

std::vector<double> lambdaBlock(double lambda) {
  std::vector<double> block(QUILLANE_HP_BLOCK_SIZE, 0.0);
  EXPECT_EQ(quillane_hp_block_from_lambda(lambda, block.data()), QUILLANE_OK);
  return block;
}

// A series with a leading gap, interior gaps of one and several values, a lone value between
// gaps, and a trailing gap.
std::vector<double> gappySeries() {
  std::vector<double> s(60);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = 100 + 0.5 * i + 3 * std::sin(0.9 * i);
  for (std::size_t i : {0, 1, 2, 11, 20, 21, 22, 23, 25, 26, 27, 40, 58, 59}) s[i] = nan;
  return s;
}

// The expected trend of window [start, start + window) by the rule, from the weighted trend.
std::vector<double> expectedWindow(const std::vector<double>& block, const std::vector<double>& s,
                                   std::int32_t start, std::int32_t window) {
  std::vector<double> out(static_cast<std::size_t>(window), nan);
  std::int32_t first = -1, last = -1, present = 0;
  for (std::int32_t i = start; i < start + window; ++i) {
    if (std::isnan(s[i])) continue;
    if (first < 0) first = i;
    last = i;
    ++present;
  }
  if (present < 2) return out;
  const std::int32_t m = last - first + 1;
  std::vector<double> weights(static_cast<std::size_t>(m));
  for (std::int32_t j = 0; j < m; ++j) weights[j] = std::isnan(s[first + j]) ? 0.0 : 1.0;
  EXPECT_EQ(quillane_hp_trend_weighted(block.data(), m, s.data() + first, weights.data(),
                                       out.data() + (first - start)),
            QUILLANE_OK);
  return out;
}

class GappedWindows : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(GappedWindows, EachWindowByTheRuleAndCleanWindowsAsThePlainCall) {
  const std::int32_t window = GetParam();
  const std::vector<double> block = lambdaBlock(1600);
  const std::vector<double> s = gappySeries();
  const auto n = static_cast<std::int32_t>(s.size());
  const std::int32_t windows = n - window + 1;
  const std::ptrdiff_t stride = window + 1;
  std::vector<double> omit(static_cast<std::size_t>(windows * stride), -7.0);
  std::vector<double> plain(omit.size(), -7.0);
  std::vector<double> rolling(s.size()), plainRolling(s.size()), inPlace = s;
  ASSERT_EQ(quillane_hp_trend_windows_omit(block.data(), n, window, s.data(), omit.data(), stride),
            QUILLANE_OK);
  ASSERT_EQ(quillane_hp_trend_windows(block.data(), n, window, s.data(), plain.data(), stride),
            QUILLANE_OK);
  ASSERT_EQ(quillane_hp_trend_rolling_omit(block.data(), n, window, s.data(), rolling.data()),
            QUILLANE_OK);
  ASSERT_EQ(quillane_hp_trend_rolling(block.data(), n, window, s.data(), plainRolling.data()),
            QUILLANE_OK);
  ASSERT_EQ(quillane_hp_trend_rolling_omit(block.data(), n, window, inPlace.data(), inPlace.data()),
            QUILLANE_OK);
  for (std::int32_t k = 0; k < windows; ++k) {
    bool gap = false;
    for (std::int32_t j = 0; j < window; ++j) gap = gap || std::isnan(s[k + j]);
    const std::vector<double> expected =
        gap ? expectedWindow(block, s, k, window)
            : std::vector<double>(plain.begin() + k * stride, plain.begin() + k * stride + window);
    for (std::int32_t j = 0; j < window; ++j) {
      EXPECT_SAME_BITS(omit[k * stride + j], expected[j]) << "window " << k << " value " << j;
    }
    EXPECT_SAME_BITS(omit[k * stride + window], -7.0) << "stride gap written, window " << k;
    const double lastExpected = gap ? expected[window - 1] : plainRolling[k + window - 1];
    EXPECT_SAME_BITS(rolling[k + window - 1], lastExpected) << "rolling " << k;
    EXPECT_SAME_BITS(inPlace[k + window - 1], lastExpected) << "in place " << k;
  }
  for (std::int32_t i = 0; i < window - 1; ++i) EXPECT_TRUE(std::isnan(rolling[i]));
}

INSTANTIATE_TEST_SUITE_P(Windows, GappedWindows, ::testing::Values(2, 3, 4, 7, 12, 60));

// Where the rule gives NaN: a missing last value, a window with one present value, and the
// positions before and after a window's span.
TEST(GappedWindows, NaNOutsideTheSpanAndWhereTooFewArePresent) {
  const std::vector<double> block = lambdaBlock(100);
  const std::vector<double> s = {nan, 4, 5, nan, 7, nan, nan, nan, 9, 10};
  std::vector<double> trends(8 * 3), last(s.size());
  ASSERT_EQ(quillane_hp_trend_windows_omit(block.data(), 10, 3, s.data(), trends.data(), 3),
            QUILLANE_OK);
  ASSERT_EQ(quillane_hp_trend_rolling_omit(block.data(), 10, 3, s.data(), last.data()),
            QUILLANE_OK);
  // Window 0 (nan, 4, 5): the span 4, 5 is its own trend.
  EXPECT_TRUE(std::isnan(trends[0]));
  EXPECT_SAME_BITS(trends[1], 4.0);
  EXPECT_SAME_BITS(trends[2], 5.0);
  // Window 2 (5, nan, 7): the gap bridged on the line.
  EXPECT_SAME_BITS(trends[6], 5.0);
  EXPECT_SAME_BITS(trends[7], 6.0);
  EXPECT_SAME_BITS(trends[8], 7.0);
  // Window 4 (7, nan, nan) and 5 (nan, nan, nan): fewer than two present.
  for (int j = 12; j < 18; ++j) EXPECT_TRUE(std::isnan(trends[j])) << j;
  // Rolling: NaN where the last value is missing (3, 5) or alone in its window (8); the
  // window 2 .. 4 bridges its gap and ends on its last value.
  EXPECT_SAME_BITS(last[2], 5.0);
  EXPECT_TRUE(std::isnan(last[3]));
  EXPECT_SAME_BITS(last[4], 7.0);
  EXPECT_TRUE(std::isnan(last[5]));
  EXPECT_TRUE(std::isnan(last[8]));  // 8 alone in window 6 .. 8
  EXPECT_SAME_BITS(last[9], 10.0);
}

// lambda 0 leaves a bridged gap without a trend: refused, nothing written. A gap only at a
// window's edge is outside every span and is accepted.
TEST(GappedWindows, ZeroWeightWithABridgedGapIsRefused) {
  const std::vector<double> block = lambdaBlock(0);
  const std::vector<double> bridged = {1, nan, 3, 4, 5};
  const std::vector<double> edges = {nan, 2, 3, 4, nan};
  std::vector<double> out(25, -7.0);
  const std::vector<double> before = out;
  EXPECT_EQ(quillane_hp_trend_rolling_omit(block.data(), 5, 3, bridged.data(), out.data()),
            QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(quillane_hp_trend_windows_omit(block.data(), 5, 3, bridged.data(), out.data(), 3),
            QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(std::memcmp(out.data(), before.data(), out.size() * sizeof(double)), 0);
  // A window of two never bridges anything.
  EXPECT_EQ(quillane_hp_trend_rolling_omit(block.data(), 5, 2, bridged.data(), out.data()),
            QUILLANE_OK);
  ASSERT_EQ(quillane_hp_trend_windows_omit(block.data(), 5, 5, edges.data(), out.data(), 5),
            QUILLANE_OK);
  EXPECT_TRUE(std::isnan(out[0]));
  for (int j = 1; j < 4; ++j) EXPECT_SAME_BITS(out[j], edges[j]) << j;
  EXPECT_TRUE(std::isnan(out[4]));
}

TEST(GappedWindows, RefusesWhatThePlainCallsRefuse) {
  const std::vector<double> block = lambdaBlock(1600);
  const std::vector<double> s(10, 1.0);
  std::vector<double> out(100);
  EXPECT_EQ(quillane_hp_trend_rolling_omit(nullptr, 10, 3, s.data(), out.data()),
            QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(quillane_hp_trend_rolling_omit(block.data(), 10, 1, s.data(), out.data()),
            QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(quillane_hp_trend_rolling_omit(block.data(), 10, 11, s.data(), out.data()),
            QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(quillane_hp_trend_windows_omit(block.data(), 10, 4, s.data(), out.data(), 3),
            QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(quillane_hp_trend_windows_omit(block.data(), 10, 4, nullptr, out.data(), 4),
            QUILLANE_ERROR_ARGUMENT);
}

TEST(StatusText, AFixedSentencePerStatusAndOneForAnyOther) {
  const int known[] = {QUILLANE_OK, QUILLANE_ERROR_ARGUMENT, QUILLANE_ERROR_NO_MEMORY,
                       QUILLANE_ERROR_TOO_FEW_WEIGHTS, QUILLANE_STOPPED,
                       QUILLANE_ERROR_ILL_CONDITIONED};
  std::vector<std::string> texts;
  for (int status : known) {
    const char* text = quillane_status_text(status);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text, quillane_status_text(status)) << "the same static text on every call";
    EXPECT_STRNE(text, "unknown status");
    for (const std::string& other : texts) EXPECT_NE(other, text);
    texts.emplace_back(text);
  }
  for (int status : {-1, 6, 1000, std::numeric_limits<int>::min()}) {
    EXPECT_STREQ(quillane_status_text(status), "unknown status") << status;
  }
}

}  // namespace
