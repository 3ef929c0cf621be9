// Pentadiagonal trend solve: (I + lambda K'K) x = y in linear time.
//
// Storage: three bands of n doubles. The matrix itself is never stored: its entries are fixed
// by the coefficient block and the row (see assembledRow), so the forward sweep takes them from
// there and writes the factorisation A = L Z L' (L unit lower triangular with two
// sub-diagonals, Z diagonal) and the forward values w of L Z w = y into the bands:
//   diagonal[j]      -> w_j
//   offDiagonal1[j]  -> alpha_j = L[j+1][j]
//   offDiagonal2[j]  -> beta_j  = L[j+2][j]
// These are exactly the values a sweep over separately assembled bands leaves there: the
// sweep reads row j's entries once, before it writes row j, and never again.
//
// Forward sweep, row j, with d, e, f the matrix entries A[j][j], A[j][j+1], A[j][j+2] and all
// carried values 0 before row 0 (g is the coupling alpha_{j-1} z_{j-1}; f1, f2 the previous two
// entries f):
//   z     = (d - g alpha1) - f2 beta2
//   alpha = (e - g beta1) / z
//   beta  = f / z
//   w     = ((y - f2 w2) - g w1) / z
//   g     = e - alpha1 f1                  (for the next row)
// Back substitution: x[n-1] = w[n-1]; x[i] = (w[i] - alpha_i x[i+1]) - beta_i x[i+2].
//
// Each of alpha, beta and w is its own division by z (no reciprocal), and the subtractions
// run in the order shown: the trend is defined to the last bit by this order. The loop-carried
// chain of a row is alpha1 -> g alpha1 -> two subtractions -> z -> alpha, so the sweep keeps
// every carried value in a register and touches memory only to read y and store the row.
// Up to three values take the closed forms of short_trends.h. There is no pivoting; for finite lambda >= 0 the matrix is
// positive definite. A zero pivot or
// a non-finite input propagates as infinities and NaN.
#include "trend/solve_hpf.h"

#include "trend/banded_solve.h"
#include "trend/hpf_coefficients.h"
#include "trend/pentadiagonal_steps.h"

namespace quillane {

namespace {

void sweepForward(const double* c, std::int32_t n, const double* series, double* w,
                  double* alpha, double* beta) {
  ForwardSweep sweep;
  forEachAssembledRow(c, n, [&](std::int32_t j, double d, double e, double f) {
    sweep.row(d, e, f, series[j], alpha[j], beta[j], w[j]);
  });
}

}  // namespace

void solveHPF(const double* coefficientBlock, std::int32_t valueCount, const double* series,
              double* trend) {
  solveThroughBands(
      valueCount, trend,
      [&](double* w, double* alpha, double* beta) {
        sweepForward(coefficientBlock, valueCount, series, w, alpha, beta);
        return true;
      },
      [&] {
        shortTrend(coefficientBlock, valueCount, series, trend);
        return true;
      });
}

}  // namespace quillane
