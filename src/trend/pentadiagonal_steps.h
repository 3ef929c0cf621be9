// One row of the trend solve's forward sweep and one row of its back substitution, on values
// held in registers. The solve applies them to its bands; the many-series and rolling solves
// apply the data-dependent half to several series in SIMD lanes; the benchmarks run them on
// constants to measure the bare dependency chain the sweep is bound by.
//
// The forward sweep splits into a factorisation that depends only on the matrix entries (the
// pivot z, alpha, beta and the couplings g and f2 that row j's forward value uses) and the
// forward value w_j itself, the only part that reads the series. So a factorisation computed
// once serves every series of the same length and block, to the bit.
#ifndef QUILLANE_TREND_PENTADIAGONAL_STEPS_H
#define QUILLANE_TREND_PENTADIAGONAL_STEPS_H

#include <cstdint>

#include "trend/band_assembly.h"
#include "trend/hpf_coefficients.h"

namespace quillane {

// The data-independent part of row j: z_j, alpha_j, beta_j, and the g and f2 that w_j takes.
struct RowFactor {
  double g, f2, z, alpha, beta;
};

// w_j of L Z w = y, ((y - f2 w2) - g w1) / z, for a double or for a vector of SIMD lanes (each
// lane then does exactly the scalar operations).
template <class Values>
inline Values forwardValue(Values y, Values w1, Values w2, double g, double f2, double z) {
  return ((y - f2 * w2) - g * w1) / z;
}

// x_i = (w_i - alpha_i x_{i+1}) - beta_i x_{i+2}, for a double or a vector of lanes.
template <class Values>
inline Values backValue(Values w, Values x1, Values x2, double alpha, double beta) {
  return (w - alpha * x1) - beta * x2;
}

// The factorisation's running quantities, all 0 before row 0. `Unit` only names the
// translation unit's own copy: code compiled for another instruction set instantiates it with a
// type of its own, so that its copy is never linked in place of this one.
template <class Unit = void>
struct BasicFactorSweep {
  double g = 0.0, alpha1 = 0.0, beta1 = 0.0, beta2 = 0.0, f1 = 0.0, f2 = 0.0;

  // Row j with matrix entries d = A[j][j], e = A[j][j+1], f = A[j][j+2]: the pivot z, then
  // alpha_j and beta_j, each its own division by z.
  inline RowFactor row(double d, double e, double f) {
    RowFactor r;
    r.g = g;
    r.f2 = f2;
    r.z = (d - g * alpha1) - f2 * beta2;
    r.alpha = (e - g * beta1) / r.z;
    r.beta = f / r.z;
    g = e - alpha1 * f1;  // uses alpha1 and f1 from before they move on
    f2 = f1;
    f1 = f;
    beta2 = beta1;
    beta1 = r.beta;
    alpha1 = r.alpha;
    return r;
  }
};

using FactorSweep = BasicFactorSweep<>;

// The eight quantities the forward sweep of one series carries from row to row.
struct ForwardSweep {
  FactorSweep factor;
  double w1 = 0.0, w2 = 0.0;
  double pivot = 0.0;  // z of the last row

  // Row j with matrix entries d, e, f and y = series[j]: alpha_j, beta_j and w_j.
  inline void row(double d, double e, double f, double y, double& alphaOut, double& betaOut,
                  double& wOut) {
    const RowFactor r = factor.row(d, e, f);
    const double w = forwardValue(y, w1, w2, r.g, r.f2, r.z);
    pivot = r.z;
    alphaOut = r.alpha;
    betaOut = r.beta;
    wOut = w;
    w2 = w1;
    w1 = w;
  }
};

// x_i = (w_i - alpha_i x_{i+1}) - beta_i x_{i+2}; x1, x2 move on to x_i, x_{i+1}.
inline double backSubstitutionStep(double w, double alpha, double beta, double& x1, double& x2) {
  const double v = backValue(w, x1, x2, alpha, beta);
  x2 = x1;
  x1 = v;
  return v;
}

// The whole back substitution over the bands the forward sweep left: x[n-1] = w[n-1], then
// every x[i] from the two after it. n >= 1; trend may be any of the bands.
inline void substituteBackward(std::int32_t n, const double* w, const double* alpha,
                               const double* beta, double* trend) {
  double x1 = w[n - 1];
  double x2 = 0.0;
  trend[n - 1] = x1;
  for (std::int32_t i = n - 2; i >= 0; --i) {
    trend[i] = backSubstitutionStep(w[i], alpha[i], beta[i], x1, x2);
  }
}

// w_{n-1} of the window y[0 .. n-1] for the n-row factorisation: the window's last trend value,
// which needs no back substitution; each lane of the kernels' lastValues computes exactly this.
inline double lastForwardValue(const RowFactor* factors, std::int32_t n, const double* y) {
  double w1 = 0.0, w2 = 0.0;
  for (std::int32_t j = 0; j < n; ++j) {
    const RowFactor& r = factors[j];
    const double w = forwardValue(y[j], w1, w2, r.g, r.f2, r.z);
    w2 = w1;
    w1 = w;
  }
  return w1;
}

// The entries of row j of the assembled n-row matrix, by the rules of band_assembly.h.
struct BandRow {
  double d, e, f;
};

inline BandRow assembledRow(const double* c, std::int32_t n, std::int32_t j) {
  return {c[assembledDiagonalSlot(n, j)], assembledCoupling(c, n, j),
          assembledSecondCoupling(c, n, j)};
}

// Calls visit(j, d, e, f) for the rows j = 0 .. n-1 in ascending order. Rows 2 .. n-3 all hold
// the inner entries; rows 0, 1, n-2, n-1 go through assembledRow.
template <class Visit>
inline void forEachAssembledRow(const double* c, std::int32_t n, Visit&& visit) {
  const double d = c[HpfSlot::innerDiagonal];
  const double e = c[HpfSlot::innerCoupling];
  const double f = c[HpfSlot::lambda];
  walkAssembledRows(
      n,
      [&](std::int32_t j) {
        const BandRow row = assembledRow(c, n, j);
        visit(j, row.d, row.e, row.f);
      },
      [&](std::int32_t j) { visit(j, d, e, f); });
}

}  // namespace quillane

#endif  // QUILLANE_TREND_PENTADIAGONAL_STEPS_H
