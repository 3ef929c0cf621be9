// The weights' contract: finite and not negative, at least two of them positive.
#include "trend/observation_weights.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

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
  // From the bits, not frexp and ldexp (which the 32-bit Windows runtime does on the x87
  // unit): largest lies in [2^k, 2^(k+1)), k from its exponent field (a subnormal counts as
  // -1023), and the scale is 2^-k held to the normal powers 2^-1022 .. 2^1023.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &largest, sizeof bits);
  const int k = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  const int power = std::clamp(-k, -1022, 1023);
  const std::uint64_t scaleBits = static_cast<std::uint64_t>(power + 1023) << 52;
  std::memcpy(&survey.scale, &scaleBits, sizeof scaleBits);
  return survey;
}

ScaledBlock::ScaledBlock(const double* block, double scale) : slots{} {
  for (int slot : {HpfSlot::lambda, HpfSlot::edgeCoupling, HpfSlot::innerCoupling}) {
    slots[slot] = block[slot] * scale;
  }
}

}  // namespace quillane
