// Reference deviation bands: the sum of squared differences, sigma with the divisor N + 1, then
// for each index the enabled pairs in order, upper before lower, each reading centre afresh.
#include "reference/reference_routines.h"

#include <cmath>

namespace quillane::reference {

void sigmaBands(std::int32_t n, const double* factors, const double* series, const double* centre,
                double* const* uppers, double* const* lowers, std::int32_t pairs) {
  if (n <= 0) {
    return;
  }
  double sum = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double d = series[i] - centre[i];
    sum = sum + d * d;
  }
  const double sigma = std::sqrt(sum / (static_cast<double>(n) + 1.0));
  for (std::int32_t i = 0; i < n; ++i) {
    for (std::int32_t p = 0; p < pairs; ++p) {
      if (factors[p] > 0.0) {
        uppers[p][i] = centre[i] + factors[p] * sigma;
        lowers[p][i] = centre[i] - factors[p] * sigma;
      }
    }
  }
}

}  // namespace quillane::reference
