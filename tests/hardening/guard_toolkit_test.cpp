// The trend toolkit's block, many-series and rolling functions on caller arrays flush against
// inaccessible pages: each array is exactly the extent the contract gives it.
#include <cstddef>
#include <cstdint>

#include "guard_fixture.h"
#include "quillane_toolkit.h"

namespace quillane::hardening {
namespace {

using GuardPageToolkit = GuardPage;

// The statuses are ignored here, because zero and negative inputs are included for their memory
// accesses, not their results. A new block for each input keeps the calls independent.
TEST_P(GuardPageToolkit, BlocksStayInTheirSevenSlots) {
  for (const double lambda : {0.0, 1.0, 1600.0, -1.0}) {
    GuardedExtent block(QUILLANE_HP_BLOCK_SIZE, side());
    describeCall("quillane_hp_block_from_lambda(%g), guard %s", lambda, sideName(side()));
    quillane_hp_block_from_lambda(lambda, block.first());
  }
  for (const std::int32_t period : {0, 1, 6, -40}) {
    GuardedExtent block(QUILLANE_HP_BLOCK_SIZE, side());
    describeCall("quillane_hp_block_from_period(%d), guard %s", period, sideName(side()));
    quillane_hp_block_from_period(period, block.first());
  }
}

// Series stored one after another, side by side, and both reversed; the counts leave the last
// group of lanes part-filled.
TEST_P(GuardPageToolkit, ManySeriesStayInTheirLayouts) {
  // The block is itself a guarded extent, so the trend calls below are also checked for reads
  // beyond its slots.
  GuardedExtent block(QUILLANE_HP_BLOCK_SIZE, side());
  quillane_hp_block_from_period(25, block.first());
  for (const std::int32_t n : {2, 3, 4, 5, 9, 40, 130}) {
    for (const std::int32_t count : {1, 3, 17, 33, 40}) {
      // Index of the final element when `count` series of n values fill the array; for n = 5 and
      // count = 3 it is 14. The cast makes the product a ptrdiff_t, the type of the strides.
      const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(count) * n - 1;
      // Value i of series j sits at origin + j * seriesStride + i * valueStride. With n = 5 and
      // count = 3, the third layout starts at 14, so series 0 runs from 14 down to 10 and series 2
      // from 4 down to 0. Each layout covers the extent exactly, from index 0 to last, so a wrong
      // stride or sign leaves it.
      const struct {
        std::ptrdiff_t seriesStride, valueStride, origin;
      } layouts[] = {{n, 1, 0}, {1, count, 0}, {-n, -1, last}, {-1, -count, last}};
      for (const auto& layout : layouts) {
        const std::size_t extent = static_cast<std::size_t>(count) * static_cast<std::size_t>(n);
        GuardedExtent series(extent, side());
        GuardedExtent trend(extent, side());
        describeCall("quillane_hp_trend_many(n %d, %d series, strides %td, %td), guard %s", n,
                     count, layout.seriesStride, layout.valueStride, sideName(side()));
        // The pointers name value 0 of series 0, which is the highest address, not the lowest,
        // when the strides are negative.
        EXPECT_EQ(quillane_hp_trend_many(block.first(), n, count, series.first() + layout.origin,
                                         layout.seriesStride, layout.valueStride,
                                         trend.first() + layout.origin, layout.seriesStride,
                                         layout.valueStride),
                  QUILLANE_OK);
        describeCall("quillane_hp_trend_many(n %d, %d series) in place, guard %s", n, count,
                     sideName(side()));
        // This call overwrites the series, so it has to follow the one with separate arrays. Input
        // and output share origin and strides, so each value is replaced in its own place.
        EXPECT_EQ(quillane_hp_trend_many(block.first(), n, count, series.first() + layout.origin,
                                         layout.seriesStride, layout.valueStride,
                                         series.first() + layout.origin, layout.seriesStride,
                                         layout.valueStride),
                  QUILLANE_OK);
      }
    }
  }
}

// The in-place call replaces the series with trend values, and the windows call after it reads
// those. That is harmless here, since statuses and bounds are checked but no values.
TEST_P(GuardPageToolkit, RollingTrendsStayInTheSeries) {
  GuardedExtent block(QUILLANE_HP_BLOCK_SIZE, side());
  quillane_hp_block_from_period(12, block.first());
  for (const std::int32_t n : guardedCounts()) {
    for (const std::int32_t window : {2, 3, 5, 17, 40, 250}) {
      // A window cannot be longer than the series, so the larger windows run just for the counts
      // that reach them.
      if (window > n) continue;
      const std::size_t count = static_cast<std::size_t>(n);
      GuardedExtent series(count, side());
      GuardedExtent last(count, side());
      describeCall("quillane_hp_trend_rolling(n %d, window %d), guard %s", n, window,
                   sideName(side()));
      EXPECT_EQ(quillane_hp_trend_rolling(block.first(), n, window, series.first(), last.first()),
                QUILLANE_OK);
      describeCall("quillane_hp_trend_rolling(n %d, window %d) in place, guard %s", n, window,
                   sideName(side()));
      EXPECT_EQ(
          quillane_hp_trend_rolling(block.first(), n, window, series.first(), series.first()),
          QUILLANE_OK);

      // Adding n % 3 leaves a gap of 0, 1 or 2 unused elements between the windows' outputs, so
      // both packed and spaced layouts occur.
      const std::ptrdiff_t stride = window + n % 3;
      const std::int32_t windows = n - window + 1;
      // The last window has no gap after it. For n = 10 and window = 3 the stride is 4 and there
      // are 8 windows, giving 7 * 4 + 3 = 31 elements. Sizing it as 8 * 4 = 32 would hide an
      // overrun of one element.
      GuardedExtent trends(static_cast<std::size_t>((windows - 1) * stride + window), side());
      describeCall("quillane_hp_trend_windows(n %d, window %d, stride %td), guard %s", n, window,
                   stride, sideName(side()));
      EXPECT_EQ(quillane_hp_trend_windows(block.first(), n, window, series.first(),
                                          trends.first(), stride),
                QUILLANE_OK);
    }
  }
}

// Adjacent windows are read two at a time in vector lanes: the last group, its loads and the
// windows that end at the last value stay inside every array, outputs and band blocks included.
TEST_P(GuardPageToolkit, RollingBandsAndChannelsStayInTheirArrays) {
  // The zero factor in the middle still has its block in `upper` and `lower`, which are sized for
  // three factors whatever their values.
  const double factors[3] = {1.0, 0.0, 2.0};
  for (const std::int32_t n : guardedCounts()) {
    for (const std::int32_t window : {1, 2, 3, 9, 30}) {
      if (window > n) continue;
      for (const std::int32_t seriesCount : {1, 3}) {
        // The series share one array, so for n = 9 and 3 series this is 27 elements, and each band
        // array holds 3 * 27 = 81.
        const std::size_t extent = static_cast<std::size_t>(n) * seriesCount;
        GuardedExtent series(extent, side()), centre(extent, side()), line(extent, side()),
            slope(extent, side()), sigma(extent, side()), upper(3 * extent, side()),
            lower(3 * extent, side());
        // The centre is optional: the first pass gives null and the second a real array, both
        // writing to the same outputs.
        for (const bool withCentre : {false, true}) {
          describeCall("quillane_bands_rolling(n %d, %d series, window %d, centre %d), guard %s",
                       n, seriesCount, window, withCentre ? 1 : 0, sideName(side()));
          EXPECT_EQ(quillane_bands_rolling(n, seriesCount, window, 3, factors, series.first(),
                                           withCentre ? centre.first() : nullptr, line.first(),
                                           sigma.first(), upper.first(), lower.first()),
                    QUILLANE_OK);
        }
        for (const std::int32_t degree : {0, 1, 8}) {
          // A polynomial of degree d needs d + 1 points, so degree 8 runs for windows 9 and 30,
          // while window 1 allows degree 0 alone.
          if (degree + 1 > window) continue;
          describeCall("quillane_regression_channel(n %d, %d series, window %d, degree %d), "
                       "guard %s", n, seriesCount, window, degree, sideName(side()));
          EXPECT_EQ(quillane_regression_channel(n, seriesCount, window, degree, 3, factors,
                                                series.first(), line.first(), slope.first(),
                                                sigma.first(), upper.first(), lower.first()),
                    QUILLANE_OK);
        }
      }
    }
  }
}

// The TEST_P bodies above get their guard side from this instantiation, which runs each of them
// once per side.
QUILLANE_GUARD_BOTH_SIDES(GuardPageToolkit);

}  // namespace
}  // namespace quillane::hardening
