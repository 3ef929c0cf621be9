// The arguments of the toolkit's one-sided and weighted trends decoded from a fuzz input (a
// block of any values or one prepareHPFDLL filled, a count, a series, weights in or out of
// the contract), the status the weights' contract gives, worked out here from the weights
// alone, and the checks the targets share.
#ifndef QUILLANE_FUZZ_SUPPORT_TOOLKIT_TREND_INPUTS_H
#define QUILLANE_FUZZ_SUPPORT_TOOLKIT_TREND_INPUTS_H

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "quillane.h"
#include "quillane_toolkit.h"
#include "support/fuzz_array.h"
#include "support/fuzz_block.h"

namespace quillane::fuzz {

// Mostly weights in the contract (0, 1, or a small positive value), sometimes any double.
inline void fillWeights(GuardedArray& weights, FuzzInput& input) {
  const bool anyDouble = (input.byte() & 7) == 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (anyDouble) {
      weights[i] = input.real();
      continue;
    }
    const std::uint8_t b = input.byte();
    weights[i] = b < 64 ? 0.0 : (b < 160 ? 1.0 : std::ldexp(1.0 + b % 7, b % 13 - 6));
  }
}

// QUILLANE_ERROR_ARGUMENT for a weight that is negative, infinite or NaN, then
// QUILLANE_ERROR_TOO_FEW_WEIGHTS for fewer than two positive ones, else QUILLANE_OK.
inline int weightContract(GuardedArray& weights) {
  std::size_t positive = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const double w = weights[i];
    if (!(w >= 0.0) || std::isinf(w)) return QUILLANE_ERROR_ARGUMENT;
    positive += w > 0.0 ? 1 : 0;
  }
  return positive < 2 ? QUILLANE_ERROR_TOO_FEW_WEIGHTS : QUILLANE_OK;
}

using WeightedTrendFunction = int (*)(const double*, std::int32_t, const double*, const double*,
                                      double*);

struct TrendInputs {
  bool prepared;
  std::int32_t n;
  std::size_t count;
  GuardedArray block;
  GuardedArray series;
  GuardedArray weights;

  // n in [-2, longest]; weights only when asked for.
  TrendInputs(FuzzInput& input, std::int32_t longest, bool withWeights)
      : prepared((input.byte() & 1) != 0),
        n(0),
        count(0),
        block(7),
        series(std::size_t{0}),
        weights(std::size_t{0}) {
    const std::int32_t period = input.anyInteger();
    n = input.integer(-2, longest);
    count = n > 0 ? static_cast<std::size_t>(n) : 0;
    block = fuzzedBlock(input, prepared, period);
    series = GuardedArray(count);
    fillFrom(series, input);
    weights = GuardedArray(withWeights ? count : 0);
    fillWeights(weights, input);
  }

  // The status a weighted function must give: too few values, then the weights' contract.
  int expectedStatus(std::int32_t fewestValues) {
    return n < fewestValues ? QUILLANE_ERROR_ARGUMENT : weightContract(weights);
  }

  // Calls `function` with the arguments into `trend`, and requires the inputs unchanged and
  // nothing written outside trend[0 .. n-1] (nothing at all unless the status is QUILLANE_OK).
  int callWeighted(WeightedTrendFunction function, GuardedArray& trend, const char* what) {
    const auto blockBefore = block.snapshot();
    const auto seriesBefore = series.snapshot();
    const auto weightsBefore = weights.snapshot();
    const auto trendBefore = trend.snapshot();
    const int status = function(block.data(), n, series.data(), weights.data(), trend.data());
    require(block.unchanged(blockBefore) && series.unchanged(seriesBefore) &&
                weights.unchanged(weightsBefore),
            what);
    require(trend.unchangedOutside(trendBefore, 0, status == QUILLANE_OK ? count : 0), what);
    return status;
  }

  // In place over the series, then over the weights: the bits of `trend`.
  void requireSameInPlace(WeightedTrendFunction function, const GuardedArray& trend,
                          const char* what) {
    GuardedArray overSeries(count);
    overSeries.copyFrom(series);
    function(block.data(), n, overSeries.data(), weights.data(), overSeries.data());
    require(overSeries.sameBits(trend), what);
    GuardedArray overWeights(count);
    overWeights.copyFrom(weights);
    function(block.data(), n, series.data(), overWeights.data(), overWeights.data());
    require(overWeights.sameBits(trend), what);
  }
};

}  // namespace quillane::fuzz

#endif  // QUILLANE_FUZZ_SUPPORT_TOOLKIT_TREND_INPUTS_H
