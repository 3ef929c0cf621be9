// The streaming states: after every push the newest values are bit for bit the batch functions'
// values at that index, for random lengths with NaN, through snapshots taken and rolled back by
// memcpy; bad configs and states are refused, writing nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "perf_equivalence/random_blocks.h"
#include "quillane_toolkit.h"
#include "realtime_test_support.h"
#include "support/exact.h"

namespace quillane::testing {
namespace {

// Checks the streaming interface against the batch functions and against its own refusal rules.
// batch() computes a whole series' expected columns once, newState() sizes and initialises a
// state, and expectPoint() compares one pushed point with one index of those columns. The random
// test drives all three, and the relocation test compares two copies of one state with each other
// instead. The refusal test fills its buffers with known values first, so that any write by a
// refused call shows.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// What the batch functions give for a whole series: one row of points per index.
struct BatchColumns {
  // Pair q at index i is at q * n + i: with n = 100, pair 2 at index 7 is element 207.
  std::vector<double> line, slope, sigma, upper, lower;  // upper/lower: 3 blocks of n
};

// Every column starts as NaN, and a window longer than the series skips the batch call. The NaN
// left behind is then the expected value for a stream whose window never fills.
BatchColumns batch(const quillane_stream_config& config, const std::vector<double>& x,
                   const std::vector<double>& centre) {
  const auto n = static_cast<std::int32_t>(x.size());
  BatchColumns b{std::vector<double>(x.size(), nan), std::vector<double>(x.size(), nan),
                 std::vector<double>(x.size(), nan), std::vector<double>(3 * x.size(), nan),
                 std::vector<double>(3 * x.size(), nan)};
  int status = QUILLANE_OK;
  switch (config.kind) {
    case QUILLANE_STREAM_ONE_SIDED_TREND:
      status = quillane_hp_trend_one_sided(config.coefficientBlock, n, x.data(), b.line.data());
      break;
    case QUILLANE_STREAM_ROLLING_TREND:
      if (config.window <= n) {
        status = quillane_hp_trend_rolling(config.coefficientBlock, n, config.window, x.data(),
                                           b.line.data());
      }
      break;
    case QUILLANE_STREAM_CHANNEL:
      if (config.window <= n) {
        status = quillane_regression_channel(n, 1, config.window, config.degree, config.pairCount,
                                             config.factors, x.data(), b.line.data(),
                                             b.slope.data(), b.sigma.data(), b.upper.data(),
                                             b.lower.data());
      }
      break;
    // Takes both band kinds; only QUILLANE_STREAM_BANDS passes a centre, the other gets a null
    // pointer.
    default:
      if (config.window <= n) {
        status = quillane_bands_rolling(
            n, 1, config.window, config.pairCount, config.factors, x.data(),
            config.kind == QUILLANE_STREAM_BANDS ? centre.data() : nullptr, b.line.data(),
            b.sigma.data(), b.upper.data(), b.lower.data());
      } else if (config.kind == QUILLANE_STREAM_BANDS) {
        b.line = centre;  // the whole series is warm-up: the line is the centre
      }
      break;
  }
  // EXPECT, since a GoogleTest ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(status, QUILLANE_OK);
  return b;
}

// A failed ASSERT returns from this helper only, so the calling test carries on with its next
// step.
void expectPoint(const quillane_stream_point& p, const BatchColumns& b, std::size_t i,
                 const quillane_stream_config& config) {
  const std::size_t n = b.line.size();
  ASSERT_EQ(p.count, static_cast<std::int64_t>(i + 1));
  ASSERT_PRED_FORMAT2(sameBits, p.line, b.line[i]) << "index " << i;
  if (config.kind == QUILLANE_STREAM_CHANNEL) ASSERT_PRED_FORMAT2(sameBits, p.slope, b.slope[i]);
  // Relies on the numbering of the kinds: one numbered below QUILLANE_STREAM_BANDS stops here,
  // without its sigma and bands being compared.
  const bool banded = config.kind >= QUILLANE_STREAM_BANDS;
  if (!banded) return;
  ASSERT_PRED_FORMAT2(sameBits, p.sigma, b.sigma[i]) << "index " << i;
  for (int q = 0; q < config.pairCount; ++q) {
    // A disabled pair has no band to compare, so its upper and lower entries are left unchecked.
    if (!(config.factors[q] > 0.0)) continue;
    ASSERT_PRED_FORMAT2(sameBits, p.upper[q], b.upper[q * n + i]);
    ASSERT_PRED_FORMAT2(sameBits, p.lower[q], b.lower[q * n + i]);
  }
}

// The 8 spare bytes are passed on in the size, so initialising must accept a buffer larger than it
// asked for.
std::vector<unsigned char> newState(const quillane_stream_config& config) {
  std::size_t bytes = 0;
  EXPECT_EQ(quillane_stream_size(&config, &bytes), QUILLANE_OK);
  std::vector<unsigned char> state(bytes + 8);
  EXPECT_EQ(quillane_stream_init(&config, state.data(), state.size()), QUILLANE_OK);
  return state;
}

// Every kind, random lengths and windows, NaN now and then: push one at a time, and at random
// points copy the state, push a few other values into the copy, and go on from the copy of the
// copy taken before (a bar rolled back): the original and the restored state agree with the batch
// at every step.
TEST(Streams, EveryStepIsTheBatchValueThroughSnapshots) {
  // A fixed seed repeats the same cases on each run with one standard library; the distributions
  // may draw differently under another.
  std::mt19937_64 engine(0x22);
  std::uniform_int_distribution<int> pick(0, 1 << 30);
  const std::vector<double> block = preparedBlock(40);
  for (int round = 0; round < 200; ++round) {
    quillane_stream_config config{};
    // Kinds cycle by 5, scales by 2 and NaN by 3. These share no factor, so every kind meets each
    // combination within 30 rounds.
    config.kind = 1 + round % 5;
    config.window = 1 + pick(engine) % 40;
    if (config.kind == QUILLANE_STREAM_ROLLING_TREND && config.window < 2) config.window = 2;
    config.degree = pick(engine) % 9;
    // A polynomial of degree d needs d + 1 points: degree 8 with a drawn window of 3 is redrawn as
    // 9 to 13.
    if (config.kind == QUILLANE_STREAM_CHANNEL && config.window < config.degree + 1) {
      config.window = config.degree + 1 + pick(engine) % 5;
    }
    config.pairCount = pick(engine) % 4;
    for (double& f : config.factors) f = (pick(engine) % 4) * 0.75;  // 0 disables a pair
    config.coefficientBlock = block.data();
    const std::size_t n = 1 + static_cast<std::size_t>(pick(engine) % 300);
    // Odd rounds put steps of 0.01 on a level of 1e6, where sums of squares lose digits most
    // easily.
    std::vector<double> x = randomWalk(n, round % 2 ? 1e6 : 100.0, round % 2 ? 0.01 : 1.0,
                                       static_cast<std::uint64_t>(round));
    std::vector<double> centre(n);
    for (std::size_t i = 0; i < n; ++i) centre[i] = x[i] + std::sin(0.3 * i);
    // Placed after the centre is computed, so the NaN reaches the values alone and the centre
    // stays finite.
    if (round % 3 == 0) x[static_cast<std::size_t>(pick(engine)) % n] = nan;
    const BatchColumns expected = batch(config, x, centre);
    SCOPED_TRACE("kind " + std::to_string(config.kind) + " window " + std::to_string(config.window) +
                 " degree " + std::to_string(config.degree) + " n " + std::to_string(n));

    std::vector<unsigned char> state = newState(config);
    std::vector<unsigned char> snapshot = state;
    // Counts the values the snapshot has taken in, which is also the index of the next one to
    // push. The initial state serves as the snapshot until the first copy.
    std::size_t snapshotAt = 0;
    for (std::size_t i = 0; i < n; ++i) {
      quillane_stream_point point;
      ASSERT_EQ(quillane_stream_push(state.data(), 1, &x[i], &centre[i], &point), QUILLANE_OK);
      expectPoint(point, expected, i, config);
      if (pick(engine) % 17 == 0) {
        snapshot = state;
        snapshotAt = i + 1;
      } else if (pick(engine) % 23 == 0 && snapshotAt <= i) {
        // A tick that is then rolled back: the copy diverges, the snapshot does not.
        std::vector<unsigned char> branch = snapshot;
        const double other[] = {x[i] * 3.0, -1.0};
        ASSERT_EQ(quillane_stream_push(branch.data(), 2, other, other, nullptr), QUILLANE_OK);
        // Drops the state that came straight through and replays from the snapshot. With a
        // snapshot taken after index 9, snapshotAt is 10, and a rollback at i = 14 pushes 10 to 14
        // again. The snapshot itself stays unchanged and can be restored repeatedly.
        state = snapshot;
        for (std::size_t j = snapshotAt; j <= i; ++j) {
          ASSERT_EQ(quillane_stream_push(state.data(), 1, &x[j], &centre[j], &point),
                    QUILLANE_OK);
          expectPoint(point, expected, j, config);
        }
      }
    }
    quillane_stream_point newest;
    ASSERT_EQ(quillane_stream_newest(state.data(), &newest), QUILLANE_OK);
    expectPoint(newest, expected, n - 1, config);

    // Many at once: the same points.
    std::vector<unsigned char> many = newState(config);
    std::vector<quillane_stream_point> points(n);
    ASSERT_EQ(quillane_stream_push(many.data(), static_cast<std::int32_t>(n), x.data(),
                                   centre.data(), points.data()), QUILLANE_OK);
    for (std::size_t i = 0; i < n; ++i) expectPoint(points[i], expected, i, config);
  }
}

// A state made elsewhere in memory (copied to another buffer) carries on the same.
TEST(Streams, StateIsRelocatable) {
  const std::vector<double> block = preparedBlock(10);
  quillane_stream_config config{QUILLANE_STREAM_CHANNEL, 25, 3, 2, {2.0, 1.0, 0.0}, nullptr};
  std::vector<unsigned char> a = newState(config);
  const std::vector<double> x = randomWalk(100, 5.0, 1.0, 4);
  // 50 values overfill the window of 25, so the state is moved with a full window.
  ASSERT_EQ(quillane_stream_push(a.data(), 50, x.data(), nullptr, nullptr), QUILLANE_OK);
  // Doubles keep the new place aligned. The size is rounded up to whole doubles after three
  // leading ones: 100 bytes give 13 + 3 = 16 doubles, and the copy ends at byte 124 of 128.
  std::vector<double> moved((a.size() + 7) / 8 + 3);
  std::memcpy(moved.data() + 3, a.data(), a.size());
  quillane_stream_point p1, p2;
  ASSERT_EQ(quillane_stream_push(a.data(), 50, x.data() + 50, nullptr, nullptr), QUILLANE_OK);
  ASSERT_EQ(quillane_stream_push(moved.data() + 3, 50, x.data() + 50, nullptr, nullptr),
            QUILLANE_OK);
  ASSERT_EQ(quillane_stream_newest(a.data(), &p1), QUILLANE_OK);
  ASSERT_EQ(quillane_stream_newest(moved.data() + 3, &p2), QUILLANE_OK);
  EXPECT_EQ(p1.count, 100);
  // Compares whole structs, so the entries of unused pairs must match too, which expectPoint
  // skips.
  EXPECT_EQ(std::memcmp(&p1, &p2, sizeof p1), 0);
}

TEST(Streams, RefusalsLeaveEverythingAsItWas) {
  const std::vector<double> block = preparedBlock(10);
  std::size_t bytes = 12345;
  // Among the rows: an unknown kind, a missing block, windows that are too short, four pairs, and
  // degrees that are negative, 9, or not below the window.
  const quillane_stream_config bad[] = {
      {0, 5, 0, 0, {}, nullptr},
      {QUILLANE_STREAM_ONE_SIDED_TREND, 0, 0, 0, {}, nullptr},
      {QUILLANE_STREAM_ROLLING_TREND, 1, 0, 0, {}, block.data()},
      {QUILLANE_STREAM_BANDS, 0, 0, 1, {1.0}, nullptr},
      {QUILLANE_STREAM_MEAN_BANDS, 5, 0, 4, {1.0}, nullptr},
      {QUILLANE_STREAM_CHANNEL, 5, 9, 0, {}, nullptr},
      {QUILLANE_STREAM_CHANNEL, 3, 3, 0, {}, nullptr},
      {QUILLANE_STREAM_CHANNEL, 5, -1, 0, {}, nullptr},
  };
  for (const auto& config : bad) {
    EXPECT_EQ(quillane_stream_size(&config, &bytes), QUILLANE_ERROR_ARGUMENT) << config.kind;
    EXPECT_EQ(bytes, 12345u);
    std::vector<unsigned char> memory(4096, 0xab);
    EXPECT_EQ(quillane_stream_init(&config, memory.data(), memory.size()), QUILLANE_ERROR_ARGUMENT);
    EXPECT_EQ(memory, std::vector<unsigned char>(4096, 0xab));
  }
  const quillane_stream_config good{QUILLANE_STREAM_BANDS, 4, 0, 1, {2.0}, nullptr};
  ASSERT_EQ(quillane_stream_size(&good, &bytes), QUILLANE_OK);
  // Two spare doubles leave room for the attempt at offset 4, which therefore stays inside the
  // buffer and is refused for its alignment.
  std::vector<double> memory(bytes / 8 + 2, 7.0);
  EXPECT_EQ(quillane_stream_init(&good, memory.data(), bytes - 1), QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(quillane_stream_init(&good, reinterpret_cast<unsigned char*>(memory.data()) + 4,
                                 bytes), QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(memory, std::vector<double>(bytes / 8 + 2, 7.0));
  const double value = 1.0;
  quillane_stream_point point{};
  // No push can produce a negative count, so -5 surviving shows the point was not written.
  point.count = -5;
  EXPECT_EQ(quillane_stream_push(memory.data(), 1, &value, &value, &point), QUILLANE_ERROR_ARGUMENT)
      << "no state there yet";
  EXPECT_EQ(point.count, -5);
  ASSERT_EQ(quillane_stream_init(&good, memory.data(), bytes), QUILLANE_OK);
  const std::vector<double> initialised = memory;
  EXPECT_EQ(quillane_stream_push(memory.data(), 1, &value, nullptr, &point), QUILLANE_ERROR_ARGUMENT)
      << "these bands take a centre with each value";
  EXPECT_EQ(quillane_stream_push(memory.data(), -1, &value, &value, &point), QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(quillane_stream_newest(nullptr, &point), QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(point.count, -5);
  // Compared by bits, because state bytes read as doubles may form a NaN, which == would call
  // unequal to itself.
  for (std::size_t i = 0; i < memory.size(); ++i) EXPECT_PRED_FORMAT2(sameBits, memory[i], initialised[i]);
  // A state with no values yet is valid to read: it reports count 0 and a NaN line.
  ASSERT_EQ(quillane_stream_newest(memory.data(), &point), QUILLANE_OK);
  EXPECT_EQ(point.count, 0);
  EXPECT_TRUE(std::isnan(point.line));
}

}  // namespace
}  // namespace quillane::testing
