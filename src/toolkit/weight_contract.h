// What the weighted toolkit functions refuse: a missing array or block or too few values
// (QUILLANE_ERROR_ARGUMENT), then the weights themselves (a negative, infinite or NaN weight is
// QUILLANE_ERROR_ARGUMENT, fewer than two positive weights QUILLANE_ERROR_TOO_FEW_WEIGHTS), and
// a solve that cannot resolve the trend (QUILLANE_ERROR_ILL_CONDITIONED).
#ifndef QUILLANE_TOOLKIT_WEIGHT_CONTRACT_H
#define QUILLANE_TOOLKIT_WEIGHT_CONTRACT_H

#include <cstdint>

#include "quillane_toolkit.h"
#include "trend/observation_weights.h"

namespace quillane {

inline bool weightedArgumentsMissing(const double* coefficientBlock, std::int32_t valueCount,
                                     std::int32_t fewestValues, const double* series,
                                     const double* weights, const double* trend) {
  return coefficientBlock == nullptr || series == nullptr || weights == nullptr ||
         trend == nullptr || valueCount < fewestValues;
}

inline int weightStatus(WeightCheck check) {
  switch (check) {
    case WeightCheck::usable:
      return QUILLANE_OK;
    case WeightCheck::outsideRange:
      return QUILLANE_ERROR_ARGUMENT;
    case WeightCheck::unresolved:
      return QUILLANE_ERROR_ILL_CONDITIONED;
    case WeightCheck::tooFewPositive:
      break;
  }
  return QUILLANE_ERROR_TOO_FEW_WEIGHTS;
}

}  // namespace quillane

#endif  // QUILLANE_TOOLKIT_WEIGHT_CONTRACT_H
