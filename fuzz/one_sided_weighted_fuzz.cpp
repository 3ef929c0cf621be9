// quillane_hp_trend_one_sided_weighted with a block of any values or one prepareHPFDLL filled,
// any series and weights in or out of the contract: the status the weights give, nothing
// written on a refusal; otherwise each index is the last value of quillane_hp_trend_weighted
// on its prefix where that holds two positive weights, the value itself where its one positive
// weight is the last, NaN elsewhere; nothing outside trend[0 .. n-1] is written, the inputs are
// unchanged, and in place over the series or the weights gives the same bits.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "quillane_toolkit.h"
#include "support/fuzz_array.h"
#include "support/toolkit_trend_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  TrendInputs in(input, 160, true);
  GuardedArray trend(in.count);
  const int status = in.callWeighted(quillane_hp_trend_one_sided_weighted, trend,
                                     "quillane_hp_trend_one_sided_weighted wrote what it must not");
  require(status == in.expectedStatus(1),
          "quillane_hp_trend_one_sided_weighted gave the wrong status");
  if (status != QUILLANE_OK) return 0;

  // The largest weight decides the scale (weights beyond [2^-64, 2^64] are scaled by a power
  // of two): the whole series' for the one-sided trend, each prefix's own for its solve. The
  // bits agree where neither scales.
  const auto inRange = [](double largest) { return largest >= 0x1p-64 && largest <= 0x1p64; };
  double largest = 0.0;
  for (std::size_t i = 0; i < in.count; ++i) largest = in.weights[i] > largest ? in.weights[i] : largest;
  const bool seriesUnscaled = inRange(largest);
  double prefixLargest = 0.0;
  GuardedArray prefix(in.count);
  std::size_t positive = 0;
  for (std::size_t i = 0; i < in.count; ++i) {
    positive += in.weights[i] > 0.0 ? 1 : 0;
    prefixLargest = in.weights[i] > prefixLargest ? in.weights[i] : prefixLargest;
    if (positive >= 2) {
      if (!seriesUnscaled || !inRange(prefixLargest)) continue;
      // A prefix refused as ill-conditioned defines no value to compare.
      if (quillane_hp_trend_weighted(in.block.data(), static_cast<std::int32_t>(i + 1),
                                     in.series.data(), in.weights.data(), prefix.data()) ==
          QUILLANE_OK) {
        require(sameValue(trend[i], prefix[i]),
                "quillane_hp_trend_one_sided_weighted differs from the prefix solve");
      }
    } else if (positive == 1 && in.weights[i] > 0.0) {
      require(bitsOf(trend[i]) == bitsOf(in.series[i]),
              "quillane_hp_trend_one_sided_weighted: one positive weight, at the end");
    } else {
      require(std::isnan(trend[i]), "quillane_hp_trend_one_sided_weighted: end not determined");
    }
  }
  in.requireSameInPlace(quillane_hp_trend_one_sided_weighted, trend,
                        "quillane_hp_trend_one_sided_weighted in place differs");
  return 0;
}
