// The weights' contract: finite and not negative, at least two of them positive.
#include "trend/observation_weights.h"

namespace quillane {

WeightCheck checkWeights(std::int32_t n, const double* weights) {
  WeightTally tally;
  for (std::int32_t i = 0; i < n; ++i) tally.add(weights[i]);
  return tally.result();
}

}  // namespace quillane
