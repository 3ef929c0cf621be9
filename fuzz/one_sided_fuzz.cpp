// quillane_hp_trend_one_sided with a block of any values or one prepareHPFDLL filled, and any
// series: index 0 is the value itself, every later index the last value of HPFDLLnoLambda on
// the prefix; nothing outside trend[0 .. n-1] is written, the inputs are unchanged, in place
// gives the same bits, and a count below 1 is refused with nothing written.
#include <cstddef>
#include <cstdint>

#include "quillane.h"
#include "quillane_toolkit.h"
#include "support/fuzz_array.h"
#include "support/fuzz_block.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  const bool prepared = (input.byte() & 1) != 0;
  const std::int32_t period = input.anyInteger();
  const std::int32_t n = input.integer(-2, 200);
  const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;

  FuzzArray block = fuzzedBlock(input, prepared, period);
  FuzzArray series(count);
  series.fillFrom(input);
  FuzzArray trend(count);
  const auto blockBefore = block.snapshot();
  const auto seriesBefore = series.snapshot();
  const auto trendBefore = trend.snapshot();

  const int status = quillane_hp_trend_one_sided(block.data(), n, series.data(), trend.data());
  require(status == (n < 1 ? QUILLANE_ERROR_ARGUMENT : QUILLANE_OK),
          "quillane_hp_trend_one_sided gave the wrong status");
  require(block.unchanged(blockBefore) && series.unchanged(seriesBefore),
          "quillane_hp_trend_one_sided changed an input");
  require(trend.unchangedOutside(trendBefore, 0, count),
          "quillane_hp_trend_one_sided wrote outside trend[0 .. n-1]");
  if (n < 1) return 0;

  require(bitsOf(trend[0]) == bitsOf(series[0]), "quillane_hp_trend_one_sided: index 0");
  FuzzArray prefix(count);
  for (std::int32_t m = 2; m <= n; ++m) {
    HPFDLLnoLambda(0, m, 0, block.data(), series.data(), prefix.data());
    const auto last = static_cast<std::size_t>(m - 1);
    require(sameValue(trend[last], prefix[last]),
            "quillane_hp_trend_one_sided differs from the prefix solve");
  }

  FuzzArray shared(count);
  shared.copyFrom(series);
  quillane_hp_trend_one_sided(block.data(), n, shared.data(), shared.data());
  require(shared.sameBits(trend), "quillane_hp_trend_one_sided in place differs");
  return 0;
}
