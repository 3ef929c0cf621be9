// The weights' contract: finite and not negative, at least two of them positive.
#include "trend/observation_weights.h"

#include <limits>

namespace quillane {

WeightCheck checkWeights(std::int32_t n, const double* weights) {
  std::int32_t positive = 0;
  bool inRange = true;
  for (std::int32_t i = 0; i < n; ++i) {
    const double w = weights[i];
    inRange = inRange && w >= 0.0 && w <= std::numeric_limits<double>::max();
    positive += w > 0.0 ? 1 : 0;
  }
  if (!inRange) return WeightCheck::outsideRange;
  return positive >= 2 ? WeightCheck::usable : WeightCheck::tooFewPositive;
}

}  // namespace quillane
