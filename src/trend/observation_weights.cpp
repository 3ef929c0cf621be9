// The weights' contract: finite and not negative, at least two of them positive.
#include "trend/observation_weights.h"

#include <cmath>
#include <initializer_list>

namespace quillane {

WeightCheck checkWeights(std::int32_t n, const double* weights) {
  WeightTally tally;
  for (std::int32_t i = 0; i < n; ++i) tally.add(weights[i]);
  return tally.result();
}

WeightSurvey surveyWeights(std::int32_t n, const double* weights) {
  WeightSurvey survey;
  double largest = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double w = weights[i];
    if (w > largest) largest = w;
    survey.missingValueWeights = survey.missingValueWeights && (w == 0.0 || w == 1.0);
  }
  // NaN, infinite or no positive weights: the tally refuses them, unscaled.
  if (!(largest > 0.0 && largest <= std::numeric_limits<double>::max())) return survey;
  if (largest >= 0x1p-64 && largest <= 0x1p64) return survey;
  int exponent = 0;
  std::frexp(largest, &exponent);  // largest = m 2^exponent, m in [0.5, 1)
  survey.scale = std::ldexp(1.0, 1 - exponent);
  return survey;
}

ScaledBlock::ScaledBlock(const double* block, double scale) : slots{} {
  for (int slot : {HpfSlot::lambda, HpfSlot::edgeCoupling, HpfSlot::innerCoupling}) {
    slots[slot] = block[slot] * scale;
  }
}

}  // namespace quillane
