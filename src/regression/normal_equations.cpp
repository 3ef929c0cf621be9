// Power sums, right-hand side and matrix of the regression's normal equations; the formulas and
// their order are in normal_equations.h.
#include "regression/normal_equations.h"

#include "regression/integer_power.h"

namespace quillane {

// Reduces a segment to power sums and series moments in separate passes, then spreads the power
// sums over the matrix without reading the data again, so sumIndexPowers must run before
// fillNormalMatrix.
void sumIndexPowers(std::int32_t span, std::int32_t firstIndex, std::int32_t degree,
                    double* powerSums) {
  const std::int64_t last = lastSegmentIndex(span, firstIndex);
  powerSums[1] = static_cast<double>(span) + 1.0;
  for (std::int32_t k = 1; k <= 2 * degree; ++k) {
    double sum = 0.0;
    // With firstIndex 2, span 2 and k = 2 this adds 4, 9 and 16, giving 29.
    for (std::int64_t j = firstIndex; j <= last; ++j) {
      sum = sum + integerPower(static_cast<double>(j), k);
    }
    powerSums[k + 1] = sum;
  }
}

void sumWeightedSeries(std::int32_t span, std::int32_t firstIndex, std::int32_t degree,
                       const double* series, double* rightHandSide) {
  const std::int64_t last = lastSegmentIndex(span, firstIndex);
  double sum = 0.0;
  for (std::int64_t j = firstIndex; j <= last; ++j) {
    sum = sum + series[j];
  }
  rightHandSide[1] = sum;
  // At degree 0 this loop does not run, and the plain sum is the whole right-hand side.
  for (std::int32_t r = 2; r <= degree + 1; ++r) {
    sum = 0.0;
    for (std::int64_t j = firstIndex; j <= last; ++j) {
      sum = sum + integerPower(static_cast<double>(j), r - 1) * series[j];
    }
    rightHandSide[r] = sum;
  }
}

void fillNormalMatrix(std::int32_t degree, const double* powerSums, double* const* matrix) {
  for (std::int32_t r = 1; r <= degree + 1; ++r) {
    for (std::int32_t c = 1; c <= degree + 1; ++c) {
      // At degree 2 the corner (3, 3) reads powerSums[5], the last entry sumIndexPowers fills.
      matrix[r][c] = powerSums[r + c - 1];
    }
  }
}

}  // namespace quillane
