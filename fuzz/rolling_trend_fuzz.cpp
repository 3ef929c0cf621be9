// quillane_hp_trend_rolling and quillane_hp_trend_windows with a block of any values or one
// prepareHPFDLL filled, any count, window and window stride: when refused, nothing is written;
// when done, each last value (and each window's trend) is HPFDLLnoLambda's on its window (any
// NaN matching any NaN), the values before the first whole window are NaN, the gaps between
// windows keep their contents, the inputs are unchanged, and rolling in place gives the same
// bits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "quillane.h"
#include "quillane_toolkit.h"
#include "support/fuzz_array.h"
#include "support/fuzz_block.h"

// Checks both batch calls' statuses and extents first, then recomputes each window with
// HPFDLLnoLambda as the reference, and last repeats the rolling call in place.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  const bool prepared = (input.byte() & 1) != 0;
  const std::int32_t period = input.anyInteger();
  const std::int32_t n = input.integer(-1, 120);
  const std::int32_t window = input.integer(-1, 60);
  // The range reaches negative strides and strides shorter than the window, which must be refused,
  // as well as packed and spaced windows.
  const std::ptrdiff_t windowStride = input.integer(-2, 64);
  const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;

  GuardedArray block = fuzzedBlock(input, prepared, period);
  GuardedArray series(count);
  fillFrom(series, input);
  const auto blockBefore = block.snapshot();
  const auto seriesBefore = series.snapshot();
  const bool fits = window >= 2 && window <= n;

  GuardedArray last(count);
  const auto lastBefore = last.snapshot();
  const int rolling = quillane_hp_trend_rolling(block.data(), n, window, series.data(), last.data());
  require(rolling == (fits ? QUILLANE_OK : QUILLANE_ERROR_ARGUMENT),
          "quillane_hp_trend_rolling gave the wrong status");
  // On a refusal the allowed range is empty, so even elements inside the array must keep their
  // contents.
  require(last.unchangedOutside(lastBefore, 0, fits ? count : 0),
          "quillane_hp_trend_rolling wrote outside lastValues[0 .. n-1]");

  // One window starts at each index that leaves room for it: n = 10 and window = 4 give 7,
  // starting at 0 to 6.
  const std::int32_t windows = fits ? n - window + 1 : 0;
  const bool windowsFit = fits && windowStride >= window;
  // No gap follows the last window: 7 windows of 4 at stride 6 need 6 * 6 + 4 = 40 elements, not
  // 42.
  const std::size_t extent =
      windowsFit ? static_cast<std::size_t>((windows - 1) * windowStride + window) : 0;
  GuardedArray trends(extent);
  const auto trendsBefore = trends.snapshot();
  const int all = quillane_hp_trend_windows(block.data(), n, window, series.data(), trends.data(),
                                            windowStride);
  require(all == (windowsFit ? QUILLANE_OK : QUILLANE_ERROR_ARGUMENT),
          "quillane_hp_trend_windows gave the wrong status");
  require(block.unchanged(blockBefore) && series.unchanged(seriesBefore),
          "a rolling trend changed an input");
  if (!windowsFit) require(trends.unchanged(trendsBefore), "quillane_hp_trend_windows wrote");
  // A bad stride alone does not stop here, since the rolling values can still be checked.
  if (!fits) return 0;

  std::vector<double> expected(static_cast<std::size_t>(window));
  for (std::int32_t i = 0; i < n; ++i) {
    if (i < window - 1) {
      require(std::isnan(last[static_cast<std::size_t>(i)]), "a rolling value before the first window");
      continue;
    }
    // The rolling value at i belongs to the window ending there: i = 5 with window = 4 starts at
    // 2, and expected.back() is the trend at 5.
    const std::int32_t first = i - window + 1;
    HPFDLLnoLambda(0, window, first, block.data(), series.data(), expected.data());
    require(sameValue(last[static_cast<std::size_t>(i)], expected.back()),
            "quillane_hp_trend_rolling differs from HPFDLLnoLambda on a window");
    if (!windowsFit) continue;
    for (std::int32_t j = 0; j < window; ++j) {
      // The window starting at series index first is stored from first * windowStride, so at
      // stride 6 window 2 occupies 12 to 15.
      require(sameValue(trends[static_cast<std::size_t>(first * windowStride + j)],
                        expected[static_cast<std::size_t>(j)]),
              "quillane_hp_trend_windows differs from HPFDLLnoLambda on a window");
    }
  }
  if (windowsFit) {
    const auto after = trends.snapshot();
    // The last window is left out because nothing follows it. When the stride equals the window,
    // the inner loop has no gap to visit.
    for (std::int32_t k = 0; k + 1 < windows; ++k) {
      for (std::ptrdiff_t gap = window; gap < windowStride; ++gap) {
        // Snapshots include the leading guard elements, so an array index must be shifted by
        // guard. With window = 4 and stride = 6, k = 1 checks array elements 10 and 11.
        const std::size_t i = GuardedArray::guard + static_cast<std::size_t>(k * windowStride + gap);
        require(after[i] == trendsBefore[i], "quillane_hp_trend_windows wrote between windows");
      }
    }
  }

  // Works on a copy, so the routine overwrites its own input here. Any value it read back after
  // writing it could change a later window and show up against last.
  GuardedArray shared(count);
  shared.copyFrom(series);
  require(quillane_hp_trend_rolling(block.data(), n, window, shared.data(), shared.data()) ==
              QUILLANE_OK,
          "quillane_hp_trend_rolling refused in place");
  require(shared.sameBits(last), "quillane_hp_trend_rolling in place differs from separate arrays");
  return 0;
}
