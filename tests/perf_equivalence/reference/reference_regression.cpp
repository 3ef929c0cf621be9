// Reference polynomial regression: every power x^k formed afresh by the library's one-power
// square-and-multiply (integerPower) for each point and exponent, each power sum and right-hand-side entry in its own pass over the
// segment, then the library's elimination (which the fast version leaves unchanged).
#include "reference/reference_routines.h"

#include "regression/integer_power.h"
#include "regression/solve_gauss.h"

namespace quillane::reference {
void polynomialRegression(std::int32_t span, std::int32_t firstIndex, std::int32_t degree,
                          const double* series, double* fitted) {
  double rows[10][10];
  double* matrix[10];
  for (int r = 0; r < 10; ++r) {
    matrix[r] = rows[r];
  }
  double rightHandSide[10], coefficients[10], powerSums[20];
  const std::int32_t m = degree;
  const std::int64_t last = static_cast<std::int64_t>(firstIndex) + span;

  powerSums[1] = static_cast<double>(span) + 1.0;
  for (std::int32_t k = 1; k <= 2 * m; ++k) {
    double sum = 0.0;
    for (std::int64_t j = firstIndex; j <= last; ++j) {
      sum = sum + integerPower(static_cast<double>(j), k);
    }
    powerSums[k + 1] = sum;
  }
  for (std::int32_t r = 1; r <= m + 1; ++r) {
    double sum = 0.0;
    for (std::int64_t j = firstIndex; j <= last; ++j) {
      sum = sum + (r == 1 ? series[j] : integerPower(static_cast<double>(j), r - 1) * series[j]);
    }
    rightHandSide[r] = sum;
  }
  for (std::int32_t r = 1; r <= m + 1; ++r) {
    for (std::int32_t c = 1; c <= m + 1; ++c) {
      matrix[r][c] = powerSums[r + c - 1];
    }
  }
  if (!solveGauss(matrix, rightHandSide, coefficients, m + 1)) {
    return;
  }
  for (std::int64_t j = firstIndex; j <= last; ++j) {
    const double x = static_cast<double>(j);
    double t = 0.0;
    for (std::int32_t i = 1; i <= m; ++i) {
      t = t + integerPower(x, i) * coefficients[i + 1];
    }
    fitted[j] = t + coefficients[1];
  }
}

}  // namespace quillane::reference
