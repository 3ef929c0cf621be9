// The arguments of the toolkit's rolling and windowed trends with gaps decoded from a fuzz
// input (a block of any values or one prepareHPFDLL filled, a count, a window, a window stride,
// a series whose values are missing, NaN, at a rate the input picks), and the rule each window
// must follow, worked out here from the plain and weighted functions.
#ifndef QUILLANE_FUZZ_SUPPORT_GAPPED_WINDOW_INPUTS_H
#define QUILLANE_FUZZ_SUPPORT_GAPPED_WINDOW_INPUTS_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "quillane.h"
#include "quillane_toolkit.h"
#include "support/fuzz_array.h"
#include "support/fuzz_block.h"

namespace quillane::fuzz {

struct GappedWindowInputs {
  std::int32_t n, window;
  std::ptrdiff_t windowStride;
  std::size_t count;
  GuardedArray block;
  GuardedArray series;
  std::vector<std::uint64_t> blockBefore, seriesBefore;

  explicit GappedWindowInputs(FuzzInput& input)
      : n(0), window(0), windowStride(0), count(0), block(7), series(std::size_t{0}) {
    const bool prepared = (input.byte() & 1) != 0;
    const bool zeroWeight = (input.byte() & 7) == 0;
    const std::int32_t period = input.anyInteger();
    n = input.integer(-1, 90);
    window = input.integer(-1, 40);
    windowStride = input.integer(-2, 48);
    count = n > 0 ? static_cast<std::size_t>(n) : 0;
    block = fuzzedBlock(input, prepared, period);
    if (zeroWeight) block[0] = 0.0;
    series = GuardedArray(count);
    fillFrom(series, input);
    const std::uint8_t missingRate = input.byte();
    for (std::size_t i = 0; i < count; ++i) {
      if (input.byte() < missingRate) series[i] = std::numeric_limits<double>::quiet_NaN();
    }
    blockBefore = block.snapshot();
    seriesBefore = series.snapshot();
  }

  bool inputsUnchanged() const {
    return block.unchanged(blockBefore) && series.unchanged(seriesBefore);
  }

  bool windowFits() const { return window >= 2 && window <= n; }

  // lambda 0 and two present values with a gap between them inside one window.
  bool bridgesGapWithoutWeight() const {
    if (block[0] != 0.0) return false;
    std::int32_t previous = -1;
    for (std::int32_t i = 0; i < n; ++i) {
      if (std::isnan(series[static_cast<std::size_t>(i)])) continue;
      if (previous >= 0 && i - previous >= 2 && i - previous <= window - 1) return true;
      previous = i;
    }
    return false;
  }

  // The trend window `start` must have: HPFDLLnoLambda's without a NaN; with one, the weighted
  // trend of its span (weight 1 present, 0 missing) and NaN outside it, or NaN throughout with
  // fewer than two present values.
  std::vector<double> expectedWindow(std::int32_t start) {
    const std::size_t w = static_cast<std::size_t>(window);
    std::vector<double> out(w, std::numeric_limits<double>::quiet_NaN());
    std::int32_t first = -1, last = -1, present = 0;
    for (std::int32_t i = start; i < start + window; ++i) {
      if (std::isnan(series[static_cast<std::size_t>(i)])) continue;
      if (first < 0) first = i;
      last = i;
      ++present;
    }
    if (present == window) {
      HPFDLLnoLambda(0, window, start, block.data(), series.data(), out.data());
      return out;
    }
    if (present < 2) return out;
    const std::int32_t m = last - first + 1;
    std::vector<double> weights(static_cast<std::size_t>(m));
    for (std::int32_t j = 0; j < m; ++j) {
      weights[static_cast<std::size_t>(j)] =
          std::isnan(series[static_cast<std::size_t>(first + j)]) ? 0.0 : 1.0;
    }
    require(quillane_hp_trend_weighted(block.data(), m, series.data() + first, weights.data(),
                                       out.data() + (first - start)) == QUILLANE_OK,
            "the weighted trend refused a window's span");
    return out;
  }
};

}  // namespace quillane::fuzz

#endif  // QUILLANE_FUZZ_SUPPORT_GAPPED_WINDOW_INPUTS_H
