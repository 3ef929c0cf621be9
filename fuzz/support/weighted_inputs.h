// Observation weights for the fuzz targets of the weighted trends, and the status their
// contract gives, worked out here from the weights alone.
#ifndef QUILLANE_FUZZ_SUPPORT_WEIGHTED_INPUTS_H
#define QUILLANE_FUZZ_SUPPORT_WEIGHTED_INPUTS_H

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "quillane_toolkit.h"
#include "support/fuzz_array.h"

namespace quillane::fuzz {

// Mostly weights in the contract (0, 1, or a small positive value), sometimes any double.
inline void fillWeights(FuzzArray& weights, FuzzInput& input) {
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
inline int weightContract(FuzzArray& weights) {
  std::size_t positive = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const double w = weights[i];
    if (!(w >= 0.0) || std::isinf(w)) return QUILLANE_ERROR_ARGUMENT;
    positive += w > 0.0 ? 1 : 0;
  }
  return positive < 2 ? QUILLANE_ERROR_TOO_FEW_WEIGHTS : QUILLANE_OK;
}

}  // namespace quillane::fuzz

#endif  // QUILLANE_FUZZ_SUPPORT_WEIGHTED_INPUTS_H
