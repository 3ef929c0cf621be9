// The toolkit's one-sided and weighted trends on caller arrays flush against inaccessible
// pages: every count, separate arrays and in place, weights with gaps at the ends.
#include <climits>
#include <cstdint>

#include "guard_fixture.h"
#include "quillane.h"
#include "quillane_toolkit.h"

namespace quillane::hardening {
namespace {

using GuardPageToolkitTrend = GuardPage;

constexpr std::size_t blockSize = QUILLANE_HP_BLOCK_SIZE;

// Weights in the contract with zeros at both ends and inside: 0, 1, 2, 0, 1, 2, ... ending 0.
void fillWeights(GuardedExtent& weights) {
  // The last weight is forced to zero whatever its place in the cycle: five weights are 0, 1, 2,
  // 0, 0 and six are 0, 1, 2, 0, 1, 0. With one or two elements all the weights are zero. The test
  // is written as i + 1 == count, so nothing is subtracted from an unsigned count, and an empty
  // extent skips the loop.
  for (std::size_t i = 0; i < weights.count(); ++i) {
    weights.first()[i] = i + 1 == weights.count() ? 0.0 : static_cast<double>(i % 3);
  }
}

// The block comes from prepareHPFDLL in the main header and is passed to the toolkit function, so
// the two must agree on its layout.
TEST_P(GuardPageToolkitTrend, OneSidedStaysInItsArrays) {
  GuardedExtent block(blockSize, side());
  prepareHPFDLL(25, block.first());
  for (std::int32_t n : guardedCounts()) {
    const std::size_t count = static_cast<std::size_t>(n);
    GuardedExtent series(count, side());
    GuardedExtent trend(count, side());
    describeCall("quillane_hp_trend_one_sided(%d), guard %s", n, sideName(side()));
    // A count below 1 must be refused, so the expected status depends on n.
    EXPECT_EQ(quillane_hp_trend_one_sided(block.first(), n, series.first(), trend.first()),
              n >= 1 ? QUILLANE_OK : QUILLANE_ERROR_ARGUMENT);
    describeCall("quillane_hp_trend_one_sided(%d) in place, guard %s", n, sideName(side()));
    // The status was checked by the call before; this one looks at memory accesses alone and
    // overwrites the series.
    quillane_hp_trend_one_sided(block.first(), n, series.first(), series.first());
  }
}

using WeightedFunction = int(QUILLANE_TOOLKIT_CALL*)(const double*, std::int32_t, const double*,
                                                    const double*, double*);

// Runs one weighted function with three placements of the output: its own array, the series, then
// the weights. The statuses are not checked, so a refusal of some count or weights does not fail
// the test; just the accesses matter.
void runWeighted(const char* name, WeightedFunction function, GuardSide side) {
  GuardedExtent block(blockSize, side);
  prepareHPFDLL(25, block.first());
  for (std::int32_t n : guardedCounts()) {
    const std::size_t count = static_cast<std::size_t>(n);
    GuardedExtent series(count, side);
    GuardedExtent weights(count, side);
    fillWeights(weights);
    GuardedExtent trend(count, side);
    describeCall("%s(%d), guard %s", name, n, sideName(side));
    // This must come first, while series and weights are intact; its output is the input series of
    // the third call.
    function(block.first(), n, series.first(), weights.first(), trend.first());
    describeCall("%s(%d) over the series, guard %s", name, n, sideName(side));
    function(block.first(), n, series.first(), weights.first(), series.first());
    describeCall("%s(%d) over the weights, guard %s", name, n, sideName(side));
    // The series was overwritten by the second call, so `trend` stands in for it. Writing over the
    // weights comes last because both earlier calls need them.
    function(block.first(), n, trend.first(), weights.first(), weights.first());
  }
}

TEST_P(GuardPageToolkitTrend, WeightedStaysInItsArrays) {
  // The name is passed next to the function because a function pointer cannot supply one for the
  // description.
  runWeighted("quillane_hp_trend_weighted", quillane_hp_trend_weighted, side());
}

TEST_P(GuardPageToolkitTrend, OneSidedWeightedStaysInItsArrays) {
  runWeighted("quillane_hp_trend_one_sided_weighted", quillane_hp_trend_one_sided_weighted,
              side());
}

// Counts that are refused touch no array at all: each extent here has no element.
TEST_P(GuardPageToolkitTrend, RefusedCountsTouchNothing) {
  // The block is complete and prepared, so the count is what each function has to refuse.
  GuardedExtent block(blockSize, side());
  prepareHPFDLL(25, block.first());
  // One empty extent stands for series, weights and trend at once, as none of them may be touched.
  GuardedExtent empty(0, side());
  for (std::int32_t n : {-1, 0, INT_MIN}) {
    // One description covers the three calls that follow, so it names the count and not the
    // function.
    describeCall("refused count %d, guard %s", n, sideName(side()));
    EXPECT_EQ(quillane_hp_trend_one_sided(block.first(), n, empty.first(), empty.first()),
              QUILLANE_ERROR_ARGUMENT);
    EXPECT_EQ(quillane_hp_trend_weighted(block.first(), n, empty.first(), empty.first(),
                                         empty.first()),
              QUILLANE_ERROR_ARGUMENT);
    EXPECT_EQ(quillane_hp_trend_one_sided_weighted(block.first(), n, empty.first(),
                                                   empty.first(), empty.first()),
              QUILLANE_ERROR_ARGUMENT);
  }
}

QUILLANE_GUARD_BOTH_SIDES(GuardPageToolkitTrend);

}  // namespace
}  // namespace quillane::hardening
