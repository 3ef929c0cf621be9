// quillane_hp_trend_rolling_omit with a block of any values or one prepareHPFDLL filled (slot 0
// sometimes 0), any count and window, and missing values at any rate: when refused, nothing is
// written; when done, each last value is that of its window's rule (gapped_window_inputs.h),
// the values before the first whole window are NaN, the inputs are unchanged, and in place
// gives the same bits.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "quillane_toolkit.h"
#include "support/gapped_window_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  GappedWindowInputs in(input);
  const bool accepted = in.windowFits() && !in.bridgesGapWithoutWeight();

  GuardedArray last(in.count);
  const auto lastBefore = last.snapshot();
  const int status =
      quillane_hp_trend_rolling_omit(in.block.data(), in.n, in.window, in.series.data(), last.data());
  require(status == (accepted ? QUILLANE_OK : QUILLANE_ERROR_ARGUMENT),
          "quillane_hp_trend_rolling_omit gave the wrong status");
  require(last.unchangedOutside(lastBefore, 0, accepted ? in.count : 0),
          "quillane_hp_trend_rolling_omit wrote outside lastValues[0 .. n-1], or on a refusal");
  require(in.inputsUnchanged(),
          "quillane_hp_trend_rolling_omit changed an input");
  if (!accepted) return 0;

  for (std::int32_t i = 0; i < in.n; ++i) {
    const double got = last[static_cast<std::size_t>(i)];
    if (i < in.window - 1) {
      require(std::isnan(got), "a rolling value before the first window");
      continue;
    }
    require(sameValue(got, in.expectedWindow(i - in.window + 1).back()),
            "quillane_hp_trend_rolling_omit differs from its window's rule");
  }

  GuardedArray shared(in.count);
  shared.copyFrom(in.series);
  require(quillane_hp_trend_rolling_omit(in.block.data(), in.n, in.window, shared.data(),
                                         shared.data()) == QUILLANE_OK,
          "quillane_hp_trend_rolling_omit refused in place");
  require(shared.sameBits(last), "quillane_hp_trend_rolling_omit in place differs");
  return 0;
}
