// quillane_hp_trend_one_sided with a block of any values or one prepareHPFDLL filled, and any
// series: index 0 is the value itself, every later index the last value of HPFDLLnoLambda on
// the prefix; nothing outside trend[0 .. n-1] is written, the inputs are unchanged, in place
// gives the same bits, and a count below 1 is refused with nothing written.
#include <cstddef>
#include <cstdint>

#include "quillane.h"
#include "quillane_toolkit.h"
#include "support/fuzz_array.h"
#include "support/toolkit_trend_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  TrendInputs in(input, 200, false);
  GuardedArray trend(in.count);
  const auto blockBefore = in.block.snapshot();
  const auto seriesBefore = in.series.snapshot();
  const auto trendBefore = trend.snapshot();

  const int status =
      quillane_hp_trend_one_sided(in.block.data(), in.n, in.series.data(), trend.data());
  require(status == (in.n < 1 ? QUILLANE_ERROR_ARGUMENT : QUILLANE_OK),
          "quillane_hp_trend_one_sided gave the wrong status");
  require(in.block.unchanged(blockBefore) && in.series.unchanged(seriesBefore),
          "quillane_hp_trend_one_sided changed an input");
  require(trend.unchangedOutside(trendBefore, 0, status == QUILLANE_OK ? in.count : 0),
          "quillane_hp_trend_one_sided wrote outside trend[0 .. n-1]");
  if (status != QUILLANE_OK) return 0;

  require(bitsOf(trend[0]) == bitsOf(in.series[0]), "quillane_hp_trend_one_sided: index 0");
  GuardedArray prefix(in.count);
  for (std::int32_t m = 2; m <= in.n; ++m) {
    HPFDLLnoLambda(0, m, 0, in.block.data(), in.series.data(), prefix.data());
    const auto last = static_cast<std::size_t>(m - 1);
    require(sameValue(trend[last], prefix[last]),
            "quillane_hp_trend_one_sided differs from the prefix solve");
  }

  GuardedArray shared(in.count);
  shared.copyFrom(in.series);
  quillane_hp_trend_one_sided(in.block.data(), in.n, shared.data(), shared.data());
  require(shared.sameBits(trend), "quillane_hp_trend_one_sided in place differs");
  return 0;
}
