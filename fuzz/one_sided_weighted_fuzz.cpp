// quillane_hp_trend_one_sided_weighted with a block of any values or one prepareHPFDLL filled,
// any series and weights in or out of the contract: the status the weights give, nothing
// written on a refusal; otherwise each index is the last value of quillane_hp_trend_weighted
// on its prefix where that holds two positive weights, the value itself where its one positive
// weight is the last, NaN elsewhere; nothing outside trend[0 .. n-1] is written, the inputs are
// unchanged, and in place over the series or the weights gives the same bits.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "quillane.h"
#include "quillane_toolkit.h"
#include "support/fuzz_array.h"
#include "support/fuzz_block.h"
#include "support/weighted_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  const bool prepared = (input.byte() & 1) != 0;
  const std::int32_t period = input.anyInteger();
  const std::int32_t n = input.integer(-2, 160);
  const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;

  FuzzArray block = fuzzedBlock(input, prepared, period);
  FuzzArray series(count);
  series.fillFrom(input);
  FuzzArray weights(count);
  fillWeights(weights, input);
  FuzzArray trend(count);
  const auto blockBefore = block.snapshot();
  const auto seriesBefore = series.snapshot();
  const auto weightsBefore = weights.snapshot();
  const auto trendBefore = trend.snapshot();

  const int expected = n < 1 ? QUILLANE_ERROR_ARGUMENT : weightContract(weights);
  const int status = quillane_hp_trend_one_sided_weighted(block.data(), n, series.data(),
                                                          weights.data(), trend.data());
  require(status == expected, "quillane_hp_trend_one_sided_weighted gave the wrong status");
  require(block.unchanged(blockBefore) && series.unchanged(seriesBefore) &&
              weights.unchanged(weightsBefore),
          "quillane_hp_trend_one_sided_weighted changed an input");
  require(trend.unchangedOutside(trendBefore, 0, status == QUILLANE_OK ? count : 0),
          "quillane_hp_trend_one_sided_weighted wrote what it must not");
  if (status != QUILLANE_OK) return 0;

  FuzzArray prefix(count);
  std::size_t positive = 0;
  for (std::size_t i = 0; i < count; ++i) {
    positive += weights[i] > 0.0 ? 1 : 0;
    if (positive >= 2) {
      quillane_hp_trend_weighted(block.data(), static_cast<std::int32_t>(i + 1), series.data(),
                                 weights.data(), prefix.data());
      require(sameValue(trend[i], prefix[i]),
              "quillane_hp_trend_one_sided_weighted differs from the prefix solve");
    } else if (positive == 1 && weights[i] > 0.0) {
      require(bitsOf(trend[i]) == bitsOf(series[i]),
              "quillane_hp_trend_one_sided_weighted: one positive weight, at the end");
    } else {
      require(std::isnan(trend[i]), "quillane_hp_trend_one_sided_weighted: end not determined");
    }
  }

  FuzzArray overSeries(count);
  overSeries.copyFrom(series);
  quillane_hp_trend_one_sided_weighted(block.data(), n, overSeries.data(), weights.data(),
                                       overSeries.data());
  require(overSeries.sameBits(trend), "in place over the series differs");
  FuzzArray overWeights(count);
  overWeights.copyFrom(weights);
  quillane_hp_trend_one_sided_weighted(block.data(), n, series.data(), overWeights.data(),
                                       overWeights.data());
  require(overWeights.sameBits(trend), "in place over the weights differs");
  return 0;
}
