// quillane_hp_trend_weighted with a block of any values or one prepareHPFDLL filled, any series
// and weights in or out of the contract: the status the weights give, nothing written on a
// refusal; otherwise nothing outside trend[0 .. n-1] written, the inputs unchanged, the same
// bits whatever the weight-0 values hold, in place over the series or the weights, and with
// unit weights and a prepared block the bits of HPFDLLnoLambda.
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
  const std::int32_t n = input.integer(-2, 256);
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

  const int expected = n < 2 ? QUILLANE_ERROR_ARGUMENT : weightContract(weights);
  const int status = quillane_hp_trend_weighted(block.data(), n, series.data(), weights.data(),
                                                trend.data());
  require(status == expected, "quillane_hp_trend_weighted gave the wrong status");
  require(block.unchanged(blockBefore) && series.unchanged(seriesBefore) &&
              weights.unchanged(weightsBefore),
          "quillane_hp_trend_weighted changed an input");
  require(trend.unchangedOutside(trendBefore, 0, status == QUILLANE_OK ? count : 0),
          "quillane_hp_trend_weighted wrote what it must not");
  if (status != QUILLANE_OK) return 0;

  FuzzArray filled(count);
  filled.copyFrom(series);
  bool unit = true;
  for (std::size_t i = 0; i < count; ++i) {
    if (weights[i] == 0.0) filled[i] = 1234.5;
    unit = unit && weights[i] == 1.0;
  }
  FuzzArray again(count);
  quillane_hp_trend_weighted(block.data(), n, filled.data(), weights.data(), again.data());
  require(again.sameBits(trend), "a weight-0 value reached quillane_hp_trend_weighted's result");

  FuzzArray overSeries(count);
  overSeries.copyFrom(series);
  quillane_hp_trend_weighted(block.data(), n, overSeries.data(), weights.data(),
                             overSeries.data());
  require(overSeries.sameBits(trend), "quillane_hp_trend_weighted over its series differs");
  FuzzArray overWeights(count);
  overWeights.copyFrom(weights);
  quillane_hp_trend_weighted(block.data(), n, series.data(), overWeights.data(),
                             overWeights.data());
  require(overWeights.sameBits(trend), "quillane_hp_trend_weighted over its weights differs");

  if (unit && prepared) {
    FuzzArray direct(count);
    HPFDLLnoLambda(0, n, 0, block.data(), series.data(), direct.data());
    require(direct.sameValues(trend), "unit weights differ from HPFDLLnoLambda");
  }
  return 0;
}
