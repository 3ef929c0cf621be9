// Gaussian elimination with partial (row) pivoting, then back substitution.
//
// For each pivot column k = 1 .. n-1: the pivot is the first row r >= k whose |matrix[r][k]|
// is strictly greater than the running largest (which starts at 0, so zeros and NaN never
// qualify and ties go to the smaller index); no pivot means singular. The pivot row's values
// are exchanged with row k over all columns, then every row below loses f times the pivot row,
// f = matrix[r][k] * (1 / matrix[k][k]) with the reciprocal formed once per column, and the
// eliminated entry set to exactly 0. Column n gets no test.
// Back substitution: x[n] = rhs[n] / matrix[n][n] (a true division); for i = n-1 .. 1,
// x[i] = (rhs[i] - sum_{j>i} matrix[i][j] x[j]) * (1 / matrix[i][i]), summed in ascending j.
#include "regression/solve_gauss.h"

#include <utility>

#include "frame/c_math.h"

namespace quillane {

bool solveGauss(double* const* matrix, double* rightHandSide, double* solution,
                std::int32_t order) {
  const std::int32_t n = order;
  if (n < 1 || n > maxGaussOrder) {
    return false;
  }
  for (std::int32_t k = 1; k < n; ++k) {
    double largest = 0.0;
    std::int32_t pivot = 0;
    for (std::int32_t r = k; r <= n; ++r) {
      const double magnitude = absolute(matrix[r][k]);
      if (magnitude > largest) {
        largest = magnitude;
        pivot = r;
      }
    }
    if (pivot == 0) {
      return false;
    }
    if (pivot != k) {
      for (std::int32_t c = 1; c <= n; ++c) {
        std::swap(matrix[k][c], matrix[pivot][c]);
      }
      std::swap(rightHandSide[k], rightHandSide[pivot]);
    }
    const double inverse = 1.0 / matrix[k][k];
    for (std::int32_t r = k + 1; r <= n; ++r) {
      const double f = matrix[r][k] * inverse;
      for (std::int32_t c = 1; c <= n; ++c) {
        if (c == k) {
          matrix[r][k] = 0.0;
        } else {
          matrix[r][c] = matrix[r][c] - f * matrix[k][c];
        }
      }
      rightHandSide[r] = rightHandSide[r] - f * rightHandSide[k];
    }
  }

  solution[n] = rightHandSide[n] / matrix[n][n];
  for (std::int32_t i = n - 1; i >= 1; --i) {
    double sum = 0.0;
    for (std::int32_t j = i + 1; j <= n; ++j) {
      sum = sum + matrix[i][j] * solution[j];
    }
    solution[i] = (rightHandSide[i] - sum) * (1.0 / matrix[i][i]);
  }
  return true;
}

}  // namespace quillane
