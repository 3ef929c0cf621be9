// quillane_hp_trend_weighted with a block of any values or one prepareHPFDLL filled, any series
// and weights in or out of the contract: the status the weights give, nothing written on a
// refusal (ill-conditioned ones included); otherwise nothing outside trend[0 .. n-1] written, the inputs unchanged, the same
// bits whatever the weight-0 values hold, in place over the series or the weights, and with
// unit weights and a prepared block the bits of HPFDLLnoLambda.
#include <cstddef>
#include <cstdint>

#include "quillane.h"
#include "quillane_toolkit.h"
#include "support/fuzz_array.h"
#include "support/toolkit_trend_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  TrendInputs in(input, 256, true);
  GuardedArray trend(in.count);
  const int status = in.callWeighted(quillane_hp_trend_weighted, trend,
                                     "quillane_hp_trend_weighted wrote what it must not");
  // Weights other than 0 and 1 may also be refused as ill-conditioned, whatever the rest.
  bool missingValueWeights = true;
  for (std::size_t i = 0; i < in.count; ++i) {
    missingValueWeights = missingValueWeights && (in.weights[i] == 0.0 || in.weights[i] == 1.0);
  }
  const int expected = in.expectedStatus(2);
  require(status == expected || (expected == QUILLANE_OK && !missingValueWeights &&
                                 status == QUILLANE_ERROR_ILL_CONDITIONED),
          "quillane_hp_trend_weighted gave the wrong status");
  if (status != QUILLANE_OK) return 0;

  GuardedArray filled(in.count);
  filled.copyFrom(in.series);
  bool unit = true;
  for (std::size_t i = 0; i < in.count; ++i) {
    if (in.weights[i] == 0.0) filled[i] = 1234.5;
    unit = unit && in.weights[i] == 1.0;
  }
  GuardedArray again(in.count);
  quillane_hp_trend_weighted(in.block.data(), in.n, filled.data(), in.weights.data(),
                             again.data());
  require(again.sameBits(trend), "a weight-0 value reached quillane_hp_trend_weighted's result");
  in.requireSameInPlace(quillane_hp_trend_weighted, trend,
                        "quillane_hp_trend_weighted in place differs");

  if (unit && in.prepared) {
    GuardedArray direct(in.count);
    HPFDLLnoLambda(0, in.n, 0, in.block.data(), in.series.data(), direct.data());
    require(direct.sameValues(trend), "unit weights differ from HPFDLLnoLambda");
  }
  return 0;
}
