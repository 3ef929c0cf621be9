// quillane_hp_trend_windows_omit with a block of any values or one prepareHPFDLL filled (slot 0
// sometimes 0), any count, window and window stride, and missing values at any rate: when
// refused, nothing is written; when done, each window's trend is that of its rule
// (gapped_window_inputs.h), the gaps between windows keep their contents and the inputs are
// unchanged.
#include <cstddef>
#include <cstdint>

#include "quillane_toolkit.h"
#include "support/gapped_window_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  GappedWindowInputs in(input);
  const bool fits = in.windowFits() && in.windowStride >= in.window;
  const bool accepted = fits && !in.bridgesGapWithoutWeight();
  const std::int32_t windows = fits ? in.n - in.window + 1 : 0;
  const std::size_t extent =
      fits ? static_cast<std::size_t>((windows - 1) * in.windowStride + in.window) : 0;

  GuardedArray trends(extent);
  const auto trendsBefore = trends.snapshot();
  const int status = quillane_hp_trend_windows_omit(in.block.data(), in.n, in.window,
                                                    in.series.data(), trends.data(),
                                                    in.windowStride);
  require(status == (accepted ? QUILLANE_OK : QUILLANE_ERROR_ARGUMENT),
          "quillane_hp_trend_windows_omit gave the wrong status");
  require(in.inputsUnchanged(),
          "quillane_hp_trend_windows_omit changed an input");
  if (!accepted) {
    require(trends.unchanged(trendsBefore), "quillane_hp_trend_windows_omit wrote on a refusal");
    return 0;
  }
  const auto after = trends.snapshot();
  for (std::int32_t k = 0; k < windows; ++k) {
    const std::vector<double> expected = in.expectedWindow(k);
    const std::ptrdiff_t end = k + 1 < windows ? in.windowStride : in.window;
    for (std::ptrdiff_t j = 0; j < end; ++j) {
      const std::size_t at = static_cast<std::size_t>(k * in.windowStride + j);
      if (j < in.window) {
        require(sameValue(trends[at], expected[static_cast<std::size_t>(j)]),
                "quillane_hp_trend_windows_omit differs from its window's rule");
      } else {
        require(after[GuardedArray::guard + at] == trendsBefore[GuardedArray::guard + at],
                "quillane_hp_trend_windows_omit wrote between windows");
      }
    }
  }
  require(trends.guardsIntact(), "quillane_hp_trend_windows_omit wrote outside trends");
  return 0;
}
