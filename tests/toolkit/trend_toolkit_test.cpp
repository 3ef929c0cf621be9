// The many-series, rolling and window functions as a host calls them: results against the
// seven exports, storage touched only where stated, and every refusal leaving every array as
// it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "perf_equivalence/random_inputs.h"
#include "quillane.h"
#include "quillane_toolkit.h"

namespace quillane::testing {
namespace {

// Calls the C functions for many series, rolling windows and whole windows through their public
// signatures and holds the results to HPFDLL and HPFDLLnoLambda, run on the same input one series
// or window at a time. A block built from a period or a weight is the first argument throughout
// and is only read. Most outputs go into guarded arrays, so a write just outside the requested
// storage shows up beside the value checks. The refusal cases run from a table through one
// parameterised test that compares the arrays before and after. The last tests cover concurrent
// callers and a request for no series.
std::vector<double> periodBlock(std::int32_t period) {
  std::vector<double> block(QUILLANE_HP_BLOCK_SIZE);
  // EXPECT rather than ASSERT, because a fatal assertion returns nothing and so cannot be used in
  // a function with a result. If the call fails, the test is marked failed but carries on with the
  // block as it stands.
  EXPECT_EQ(quillane_hp_block_from_period(period, block.data()), QUILLANE_OK);
  return block;
}

// A table stored column by column (series after series) and the same table row by row: both
// layouts give every column HPFDLL's trend for the block's period, and a weight named directly
// gives HPFDLLnoLambda's with prepareHPFDLL's block of that weight.
TEST(ManySeries, EveryColumnIsHPFDLLsTrendInEitherLayout) {
  RandomInputs random(0x51de);
  const std::int32_t n = 200, count = 67;
  std::vector<double> columns(static_cast<std::size_t>(n) * count), rows(columns.size());
  for (std::int32_t k = 0; k < count; ++k) {
    // Columns 0, 9, 18 and so on up to 63 ask for awkward values. Their neighbours do not, so a
    // NaN that spread from one column into another would show as a difference.
    const std::vector<double> values = random.series(n, k % 9 == 0 ? 0.02 : 0.0);
    for (std::int32_t j = 0; j < n; ++j) {
      // The same value goes to both tables: for column 2, value 3 it lands at 2 * 200 + 3 = 403
      // here and at 3 * 67 + 2 = 203 in the row table.
      columns[k * n + j] = values[j];
      rows[j * count + k] = values[j];
    }
  }
  const std::vector<double> block = periodBlock(40);
  GuardedArray fromColumns(columns.size()), fromRows(rows.size());
  // The two strides are the distance between series and then between values of one series: n and 1
  // for columns, and 1 and count for the row table below.
  ASSERT_EQ(quillane_hp_trend_many(block.data(), n, count, columns.data(), n, 1,
                                   fromColumns.data(), n, 1),
            QUILLANE_OK);
  ASSERT_EQ(quillane_hp_trend_many(block.data(), n, count, rows.data(), 1, count, fromRows.data(),
                                   1, count),
            QUILLANE_OK);
  EXPECT_TRUE(fromColumns.guardsIntact());
  EXPECT_TRUE(fromRows.guardsIntact());
  std::vector<double> expected(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < count; ++k) {
    // HPFDLL takes the period itself, so this also checks that the prepared block stands for
    // period 40. The comparison is by sameValue since the columns with awkward values may give
    // NaN.
    HPFDLL(40, n, columns.data() + k * n, expected.data());
    for (std::int32_t j = 0; j < n; ++j) {
      ASSERT_TRUE(sameValue(fromColumns[k * n + j], expected[j])) << k << ", " << j;
      ASSERT_TRUE(sameValue(fromRows[j * count + k], expected[j])) << k << ", " << j;
    }
  }

  std::vector<double> quarterly(QUILLANE_HP_BLOCK_SIZE);
  ASSERT_EQ(quillane_hp_block_from_lambda(1600.0, quarterly.data()), QUILLANE_OK);
  ASSERT_EQ(quillane_hp_trend_many(quarterly.data(), n, count, columns.data(), n, 1,
                                   fromColumns.data(), n, 1),
            QUILLANE_OK);
  for (std::int32_t k = 0; k < count; ++k) {
    // The third argument is where the series starts in the input. The output is still written from
    // the start of expected, which holds only n values.
    HPFDLLnoLambda(0, n, k * n, quarterly.data(), columns.data(), expected.data());
    EXPECT_EQ(firstDifference(fromColumns.data() + k * n, expected.data(), expected.size()), -1);
  }
}

// The chart's trend: each value is the last of its window's trend, NaN until a window fits; in
// place it is the same.
TEST(Rolling, LastValueOfEachWindowAlsoInPlace) {
  RandomInputs random(0x51df);
  const std::int32_t n = 700, window = 120;
  const std::vector<double> series = random.series(n, 0.0);
  const std::vector<double> block = periodBlock(24);
  GuardedArray last(static_cast<std::size_t>(n));
  ASSERT_EQ(quillane_hp_trend_rolling(block.data(), n, window, series.data(), last.data()),
            QUILLANE_OK);
  // The input copy is also the output. The window ending at i + 1 still needs the original value
  // at i, just where a result has to go, so this fails if results replace values that later
  // windows have yet to read.
  std::vector<double> inPlace(series);
  ASSERT_EQ(quillane_hp_trend_rolling(block.data(), n, window, inPlace.data(), inPlace.data()),
            QUILLANE_OK);
  EXPECT_TRUE(last.guardsIntact());
  std::vector<double> trend(static_cast<std::size_t>(window));
  for (std::int32_t i = 0; i < n; ++i) {
    // The first full window ends at index 119 and starts at 119 - 120 + 1 = 0, so indices 0 to 118
    // hold NaN.
    if (i < window - 1) {
      EXPECT_TRUE(std::isnan(last[i]) && std::isnan(inPlace[i])) << i;
      continue;
    }
    // Reads the untouched series, not inPlace, whose values have been replaced by results.
    HPFDLLnoLambda(0, window, i - window + 1, block.data(), series.data(), trend.data());
    ASSERT_EQ(bitsOf(last[i]), bitsOf(trend.back())) << i;
    ASSERT_EQ(bitsOf(inPlace[i]), bitsOf(trend.back())) << i;
  }
}

TEST(Windows, EveryWindowsTrendByTheCallersStride) {
  RandomInputs random(0x51e0);
  const std::int32_t n = 90, window = 30, windows = n - window + 1;
  const std::ptrdiff_t stride = 33;
  const std::vector<double> series = random.series(n, 0.0);
  const std::vector<double> block = periodBlock(12);
  // Sized to end with the last window: 61 windows give 60 * 33 + 30 = 2010 values. The three spare
  // values between windows are not there after the last one, so writing a full stride for it would
  // run into the guard.
  GuardedArray trends(static_cast<std::size_t>((windows - 1) * stride + window));
  ASSERT_EQ(quillane_hp_trend_windows(block.data(), n, window, series.data(), trends.data(),
                                      stride),
            QUILLANE_OK);
  EXPECT_TRUE(trends.guardsIntact());
  std::vector<double> trend(static_cast<std::size_t>(window));
  for (std::int32_t k = 0; k < windows; ++k) {
    HPFDLLnoLambda(0, window, k, block.data(), series.data(), trend.data());
    ASSERT_EQ(firstDifference(trends.data() + k * stride, trend.data(), trend.size()), -1) << k;
  }
}

// A call that must be refused, on arrays the refusal must leave untouched.
struct Refusal {
  // Also becomes the suffix of the GoogleTest name, so it has to be unique in the table and made
  // of letters, digits or underscores.
  std::string name;
  // The table's generic lambdas are instantiated with these three pointer types. A case about a
  // missing array ignores its parameter and passes nullptr instead.
  std::function<int(const double* block, const double* series, double* out)> call;
};
// By name: GoogleTest otherwise prints the bytes of the case, which memcheck reports as a read of
// uninitialised memory (the unused tail of the name's buffer).
void PrintTo(const Refusal& r, std::ostream* out) { *out << r.name; }

// Twice this is one below the maximum, so it still fits. With three series of four values the last
// offset is 2 * huge + 3, which does not.
constexpr std::ptrdiff_t huge = std::numeric_limits<std::ptrdiff_t>::max() / 2;

// The overlap cases break the rule that no two trend values share a place. With series stride 3
// and four values, series 1 starts on the last value of series 0. With strides -1 and 2, value 1
// of series 2 lands at -2 + 2 = 0, the place of value 0 of series 0. In the last case six windows
// put the last start at five sixths of the maximum, which fits as a count but not once multiplied
// by eight.
const Refusal refusals[] = {
    {"ManyOneValue", [](auto b, auto s, auto o) { return quillane_hp_trend_many(b, 1, 2, s, 4, 1, o, 4, 1); }},
    {"ManyNoValues", [](auto b, auto s, auto o) { return quillane_hp_trend_many(b, 0, 2, s, 4, 1, o, 4, 1); }},
    {"ManyNegativeCount", [](auto b, auto s, auto o) { return quillane_hp_trend_many(b, 4, -1, s, 4, 1, o, 4, 1); }},
    {"ManyNoBlock", [](auto, auto s, auto o) { return quillane_hp_trend_many(nullptr, 4, 2, s, 4, 1, o, 4, 1); }},
    {"ManyNoSeries", [](auto b, auto, auto o) { return quillane_hp_trend_many(b, 4, 2, nullptr, 4, 1, o, 4, 1); }},
    {"ManyNoTrend", [](auto b, auto s, auto) { return quillane_hp_trend_many(b, 4, 2, s, 4, 1, nullptr, 4, 1); }},
    {"ManyTrendValueStrideZero", [](auto b, auto s, auto o) { return quillane_hp_trend_many(b, 4, 2, s, 4, 1, o, 4, 0); }},
    {"ManyTrendSeriesStrideZero", [](auto b, auto s, auto o) { return quillane_hp_trend_many(b, 4, 2, s, 4, 1, o, 0, 1); }},
    {"ManyTrendSeriesOverlap", [](auto b, auto s, auto o) { return quillane_hp_trend_many(b, 4, 2, s, 4, 1, o, 3, 1); }},
    {"ManyTrendValuesOverlap", [](auto b, auto s, auto o) { return quillane_hp_trend_many(b, 4, 3, s, 4, 1, o, -1, 2); }},
    {"ManySeriesOffsetOverflow", [](auto b, auto s, auto o) { return quillane_hp_trend_many(b, 4, 3, s, huge, 1, o, 4, 1); }},
    {"ManyTrendOffsetOverflow", [](auto b, auto s, auto o) { return quillane_hp_trend_many(b, 3, 2, s, 4, 1, o, 4, huge); }},
    {"ManyStrideMinimum", [](auto b, auto s, auto o) { return quillane_hp_trend_many(b, 4, 2, s, PTRDIFF_MIN, 1, o, 4, 1); }},
    {"RollingWindowOne", [](auto b, auto s, auto o) { return quillane_hp_trend_rolling(b, 8, 1, s, o); }},
    {"RollingWindowBeyondSeries", [](auto b, auto s, auto o) { return quillane_hp_trend_rolling(b, 8, 9, s, o); }},
    {"RollingNoSeries", [](auto b, auto, auto o) { return quillane_hp_trend_rolling(b, 8, 4, nullptr, o); }},
    {"RollingNoBlock", [](auto, auto s, auto o) { return quillane_hp_trend_rolling(nullptr, 8, 4, s, o); }},
    {"RollingNegativeCount", [](auto b, auto s, auto o) { return quillane_hp_trend_rolling(b, -8, 4, s, o); }},
    {"WindowsStrideBelowWindow", [](auto b, auto s, auto o) { return quillane_hp_trend_windows(b, 8, 4, s, o, 3); }},
    {"WindowsWindowBeyondSeries", [](auto b, auto s, auto o) { return quillane_hp_trend_windows(b, 8, 9, s, o, 9); }},
    {"WindowsWindowOne", [](auto b, auto s, auto o) { return quillane_hp_trend_windows(b, 8, 1, s, o, 1); }},
    {"WindowsOffsetOverflow", [](auto b, auto s, auto o) { return quillane_hp_trend_windows(b, 8, 4, s, o, huge); }},
    {"WindowsNoTrends", [](auto b, auto s, auto) { return quillane_hp_trend_windows(b, 8, 4, s, nullptr, 4); }},
    // Offsets that fit as element counts but not as byte counts: scaled by sizeof(double) they
    // wrap to an address inside or before the arrays.
    {"ManySeriesStrideBytesOverflow", [](auto b, auto s, auto o) { return quillane_hp_trend_many(b, 4, 2, s, std::ptrdiff_t{1} << 61, 1, o, 4, 1); }},
    {"ManySeriesStrideHalfMaximum", [](auto b, auto s, auto o) { return quillane_hp_trend_many(b, 4, 2, s, huge, 1, o, 4, 1); }},
    {"ManyTrendStrideBytesOverflow", [](auto b, auto s, auto o) { return quillane_hp_trend_many(b, 4, 2, s, 4, 1, o, std::ptrdiff_t{1} << 61, 1); }},
    {"WindowsStrideBytesOverflow", [](auto b, auto s, auto o) { return quillane_hp_trend_windows(b, 10, 5, s, o, PTRDIFF_MAX / 6 + 1); }},
};

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, WithArgumentStatusAndNothingWritten) {
  const std::vector<double> block = periodBlock(6);
  GuardedArray series(64), out(64);
  // Distinct values, so that a changed or moved element differs from the snapshot, which must be
  // taken after this fill.
  for (int i = 0; i < 64; ++i) series[i] = i;
  const auto seriesBefore = series.snapshot(), outBefore = out.snapshot();
  EXPECT_EQ(GetParam().call(block.data(), series.data(), out.data()), QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(series.snapshot(), seriesBefore);
  EXPECT_EQ(out.snapshot(), outBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, Refused, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return info.param.name; });

// Calls on one shared block and one shared series from several threads at once give the bits of
// the same calls made one after the other.
TEST(Threads, ConcurrentCallsGiveTheSequentialBits) {
  RandomInputs random(0x51e1);
  const std::int32_t n = 300, count = 20, window = 60;
  // One array serves both calls: 20 series of 300 values for the first, and a single series of
  // 6000 for the rolling one.
  const std::vector<double> series = random.series(n * count, 0.01);
  const std::vector<double> block = periodBlock(30);
  // Captures only constant data by reference and writes only to the two vectors it is handed,
  // which lets the threads share it. Refilling them with zeros on each run keeps an earlier
  // round's results from passing for new ones.
  const auto run = [&](std::vector<double>& many, std::vector<double>& last) {
    many.assign(series.size(), 0.0);
    last.assign(series.size(), 0.0);
    EXPECT_EQ(quillane_hp_trend_many(block.data(), n, count, series.data(), n, 1, many.data(), n,
                                     1),
              QUILLANE_OK);
    EXPECT_EQ(quillane_hp_trend_rolling(block.data(), n * count, window, series.data(),
                                        last.data()),
              QUILLANE_OK);
  };
  std::vector<double> many, last;
  // The reference is computed before any thread starts, so nothing runs beside it.
  run(many, last);
  constexpr int threads = 4;
  // Sized in full before the threads start: worker t touches only element t, and the outer vectors
  // must not reallocate while workers hold references into them.
  std::vector<std::vector<double>> manyOf(threads), lastOf(threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    // t is captured by value because the loop changes it while the worker runs. The other captures
    // are references and stay valid because the workers are joined within this scope.
    workers.emplace_back([&, t] {
      for (int round = 0; round < 5; ++round) run(manyOf[t], lastOf[t]);
    });
  }
  // Joining comes before the comparison, which would otherwise read vectors still being written.
  for (std::thread& worker : workers) worker.join();
  for (int t = 0; t < threads; ++t) {
    EXPECT_EQ(firstDifference(manyOf[t].data(), many.data(), many.size()), -1) << t;
    EXPECT_EQ(firstDifference(lastOf[t].data(), last.data(), last.size()), -1) << t;
  }
}

// No series is a valid request that writes nothing, whatever the arrays and the block.
TEST(ManySeries, NoSeriesWritesNothing) {
  const std::vector<double> block = periodBlock(6);
  // Null arrays and zero strides are refused when there are series to solve, so a count of zero
  // has to be accepted ahead of those checks. The second call extends this to a null block.
  EXPECT_EQ(quillane_hp_trend_many(block.data(), 5, 0, nullptr, 0, 0, nullptr, 0, 0), QUILLANE_OK);
  EXPECT_EQ(quillane_hp_trend_many(nullptr, 5, 0, nullptr, 0, 0, nullptr, 0, 0), QUILLANE_OK);
}

}  // namespace
}  // namespace quillane::testing
