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
  // The power of two that brings largest into [1, 2), formed by exact multiplications (not
  // ldexp, which the 32-bit Windows C library computes on the x87 stack), and held at 2^1023 so
  // that it stays finite for weights that are all subnormal.
  double scaled = largest;
  double scale = 1.0;
  while (scaled >= 0x1p64) {
    scaled *= 0x1p-64;
    scale *= 0x1p-64;
  }
  while (scaled < 0x1p-64 && scale < 0x1p959) {
    scaled *= 0x1p64;
    scale *= 0x1p64;
  }
  while (scaled >= 2.0) {
    scaled *= 0.5;
    scale *= 0.5;
  }
  while (scaled < 1.0 && scale < 0x1p1023) {
    scaled *= 2.0;
    scale *= 2.0;
  }
  survey.scale = scale;
  return survey;
}

ScaledBlock::ScaledBlock(const double* block, double scale) : slots{} {
  for (int slot : {HpfSlot::lambda, HpfSlot::edgeCoupling, HpfSlot::innerCoupling}) {
    slots[slot] = block[slot] * scale;
  }
}

}  // namespace quillane
