// One row of the trend solve's forward sweep and one row of its back substitution, on values
// held in registers. The solve applies them to its bands; the benchmarks run them on constants
// to measure the bare dependency chain the sweep is bound by.
#ifndef QUILLANE_TREND_PENTADIAGONAL_STEPS_H
#define QUILLANE_TREND_PENTADIAGONAL_STEPS_H

#include <cstdint>

namespace quillane {

// The eight quantities the forward sweep carries from row to row, all 0 before row 0.
struct ForwardSweep {
  double g = 0.0, alpha1 = 0.0, beta1 = 0.0, beta2 = 0.0;
  double w1 = 0.0, w2 = 0.0, f1 = 0.0, f2 = 0.0;

  // Row j with matrix entries d = A[j][j], e = A[j][j+1], f = A[j][j+2] and y = series[j]:
  // the pivot z, then alpha_j, beta_j and w_j, each its own division by z.
  inline void row(double d, double e, double f, double y, double& alphaOut, double& betaOut,
                  double& wOut) {
    const double z = (d - g * alpha1) - f2 * beta2;
    const double alpha = (e - g * beta1) / z;
    const double beta = f / z;
    const double w = ((y - f2 * w2) - g * w1) / z;
    alphaOut = alpha;
    betaOut = beta;
    wOut = w;
    g = e - alpha1 * f1;  // uses alpha1 and f1 from before they move on
    f2 = f1;
    f1 = f;
    beta2 = beta1;
    beta1 = beta;
    alpha1 = alpha;
    w2 = w1;
    w1 = w;
  }
};

// x_i = (w_i - alpha_i x_{i+1}) - beta_i x_{i+2}; x1, x2 move on to x_i, x_{i+1}.
inline double backSubstitutionStep(double w, double alpha, double beta, double& x1, double& x2) {
  const double v = (w - alpha * x1) - beta * x2;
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

}  // namespace quillane

#endif  // QUILLANE_TREND_PENTADIAGONAL_STEPS_H
