// Pentadiagonal trend solve: (I + lambda K'K) x = y in linear time.
//
// Storage: three bands of n doubles, assembled from the coefficient block and then
// overwritten in place by the factorisation A = L Z L' (L unit lower triangular with two
// sub-diagonals, Z diagonal) and the forward values w of L Z w = y:
//   diagonal[j]      A[j][j]      -> w_j
//   offDiagonal1[j]  A[j][j+1]    -> alpha_j = L[j+1][j]   (last element 0)
//   offDiagonal2[j]  A[j][j+2]    -> beta_j  = L[j+2][j]   (last two elements 0)
//
// Forward sweep, row j, with d, e, f the assembled entries and all carried values 0 before
// row 0 (g is the coupling alpha_{j-1} z_{j-1}; f1, f2 the previous two assembled f):
//   z     = (d - g alpha1) - f2 beta2
//   alpha = (e - g beta1) / z
//   beta  = f / z
//   w     = ((y - f2 w2) - g w1) / z
//   g     = e - alpha1 f1                  (for the next row)
// Back substitution: x[n-1] = w[n-1]; x[i] = (w[i] - alpha_i x[i+1]) - beta_i x[i+2].
//
// Each of alpha, beta and w is its own division by z (no reciprocal), and the subtractions
// run in the order shown: the trend is defined to the last bit by this order. There is no
// pivoting; for finite lambda >= 0 the matrix is positive definite. A zero pivot or a
// non-finite input propagates as infinities and NaN.
#include "trend/solve_hpf.h"

#include "frame/working_storage.h"
#include "trend/hpf_coefficients.h"

namespace quillane {

namespace {

// Writes the bands of I + lambda K'K. For n < 4 the edge rows overlap and the later write
// stays: for n = 3 the middle diagonal is slot 5, for n = 2 diagonal[0] is slot 5.
void assembleBands(const double* c, std::int32_t n, double* diagonal, double* offDiagonal1,
                   double* offDiagonal2) {
  diagonal[0] = c[HpfSlot::edgeDiagonal];
  offDiagonal1[0] = c[HpfSlot::edgeCoupling];
  offDiagonal2[0] = c[HpfSlot::lambda];
  for (std::int32_t k = 1; k <= n - 3; ++k) {
    diagonal[k] = c[HpfSlot::innerDiagonal];
    offDiagonal1[k] = c[HpfSlot::innerCoupling];
    offDiagonal2[k] = c[HpfSlot::lambda];
  }
  diagonal[1] = c[HpfSlot::nearEdgeDiagonal];
  diagonal[n - 1] = c[HpfSlot::edgeDiagonal];
  diagonal[n - 2] = c[HpfSlot::nearEdgeDiagonal];
  offDiagonal1[n - 2] = c[HpfSlot::edgeCoupling];
  offDiagonal1[n - 1] = 0.0;
  offDiagonal2[n - 2] = 0.0;
  offDiagonal2[n - 1] = 0.0;
}

void sweepForward(std::int32_t n, const double* series, double* diagonal, double* offDiagonal1,
                  double* offDiagonal2) {
  double g = 0.0;
  double alpha1 = 0.0;
  double beta1 = 0.0, beta2 = 0.0;
  double w1 = 0.0, w2 = 0.0;
  double f1 = 0.0, f2 = 0.0;
  for (std::int32_t j = 0; j < n; ++j) {
    const double d = diagonal[j];
    const double e = offDiagonal1[j];
    const double f = offDiagonal2[j];
    const double y = series[j];
    const double z = (d - g * alpha1) - f2 * beta2;
    const double alpha = (e - g * beta1) / z;
    const double beta = f / z;
    const double w = ((y - f2 * w2) - g * w1) / z;
    offDiagonal1[j] = alpha;
    offDiagonal2[j] = beta;
    diagonal[j] = w;
    g = e - alpha1 * f1;
    f2 = f1;
    f1 = f;
    beta2 = beta1;
    beta1 = beta;
    alpha1 = alpha;
    w2 = w1;
    w1 = w;
  }
}

void substituteBackward(std::int32_t n, const double* w, const double* alpha, const double* beta,
                        double* trend) {
  trend[n - 1] = w[n - 1];
  double x1 = trend[n - 1];
  double x2 = 0.0;
  for (std::int32_t i = n - 2; i >= 0; --i) {
    const double v = (w[i] - alpha[i] * x1) - beta[i] * x2;
    trend[i] = v;
    x2 = x1;
    x1 = v;
  }
}

}  // namespace

void solveHPF(const double* coefficientBlock, std::int32_t valueCount, const double* series,
              double* trend) {
  WorkingStorage<3> storage;
  double* diagonal = storage.obtain(valueCount);
  double* offDiagonal1 = storage.obtain(valueCount);
  double* offDiagonal2 = storage.obtain(valueCount);
  if (valueCount < 2) {
    return;
  }
  assembleBands(coefficientBlock, valueCount, diagonal, offDiagonal1, offDiagonal2);
  sweepForward(valueCount, series, diagonal, offDiagonal1, offDiagonal2);
  substituteBackward(valueCount, diagonal, offDiagonal1, offDiagonal2, trend);
}

}  // namespace quillane
