// The trend filter's exports on caller arrays flush against inaccessible pages.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <new>

#include "quillane.h"
#include "guard_fixture.h"

namespace quillane::hardening {
namespace {

using GuardPageTrend = GuardPage;

constexpr std::size_t blockSize = 7;

TEST_P(GuardPageTrend, PrepareHPFDLLStaysInTheBlock) {
  for (std::int32_t period : {0, 1, 2, 3, 6, 40, 1000, -6, INT_MIN, INT_MAX}) {
    GuardedExtent block(blockSize, side());
    describeCall("prepareHPFDLL(%d), guard %s", period, sideName(side()));
    prepareHPFDLL(period, block.first());
  }
}

// Every count, with separate arrays and in place; 0 and 1 are outside the contract and write
// nothing, but must still stay inside extents of that size.
TEST_P(GuardPageTrend, HPFDLLStaysInTheSeries) {
  for (std::int32_t n : guardedCounts()) {
    const std::size_t count = static_cast<std::size_t>(n);
    GuardedExtent series(count, side());
    GuardedExtent trend(count, side());
    describeCall("HPFDLL(40, %d), guard %s", n, sideName(side()));
    HPFDLL(40, n, series.first(), trend.first());

    describeCall("HPFDLL(40, %d) in place, guard %s", n, sideName(side()));
    HPFDLL(40, n, series.first(), series.first());
  }
}

TEST_P(GuardPageTrend, NegativeCountsFailBeforeTouchingAnything) {
  for (std::int32_t n : {-1, -2, INT_MIN}) {
    GuardedExtent series(0, side());
    GuardedExtent trend(0, side());
    GuardedExtent block(blockSize, side());
    prepareHPFDLL(40, block.first());
    describeCall("HPFDLL(40, %d), guard %s", n, sideName(side()));
    EXPECT_THROW(HPFDLL(40, n, series.first(), trend.first()), std::bad_alloc);
    describeCall("HPFDLLnoLambda(%d, firstIndex 0), guard %s", n, sideName(side()));
    EXPECT_THROW(HPFDLLnoLambda(0, n, 0, block.first(), series.first(), trend.first()),
                 std::bad_alloc);
  }
}

// The window series[firstIndex .. firstIndex + n - 1] is the whole extent of the series, so a
// read before or after the window faults; negative indices included. trend has n elements
// from index 0. In place, the one array covers both the window and trend[0 .. n-1].
TEST_P(GuardPageTrend, HPFDLLnoLambdaStaysInTheWindow) {
  GuardedExtent block(blockSize, side());
  prepareHPFDLL(25, block.first());
  block.first()[3] = std::nan("");  // reserved slot, never read
  for (std::int32_t n : guardedCounts()) {
    for (std::int32_t firstIndex : {0, 1, 7, 300, -3, -n}) {
      const std::size_t count = static_cast<std::size_t>(n);
      GuardedExtent series(count, side(), firstIndex);
      GuardedExtent trend(count, side());
      describeCall("HPFDLLnoLambda(%d, firstIndex %d), guard %s", n, firstIndex, sideName(side()));
      HPFDLLnoLambda(12345, n, firstIndex, block.first(), series.asArrayFrom(), trend.first());

      const std::int64_t low = std::min<std::int64_t>(0, firstIndex);
      const std::int64_t high = std::max<std::int64_t>(n, std::int64_t{firstIndex} + n);
      GuardedExtent shared(static_cast<std::size_t>(high - low), side(), low);
      double* array = shared.asArrayFrom();
      describeCall("HPFDLLnoLambda(%d, firstIndex %d) in place, guard %s", n, firstIndex,
                   sideName(side()));
      HPFDLLnoLambda(0, n, firstIndex, block.first(), array, array);
    }
  }
}

QUILLANE_GUARD_BOTH_SIDES(GuardPageTrend);

}  // namespace
}  // namespace quillane::hardening
