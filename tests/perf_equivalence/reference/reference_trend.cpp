// Reference trend solve: up to three values in closed form; from four on, bands assembled in
// full by the nine writes, then the forward sweep reading them back, then back substitution.
#include "reference/reference_routines.h"

#include <vector>

namespace quillane::reference {

void solveHPF(const double* c, std::int32_t n, const double* series, double* trend) {
  // Up to three values in closed form: the series itself, or x = y - lambda u (1, -2, 1).
  if (n < 3) {
    for (std::int32_t j = 0; j < n; ++j) trend[j] = series[j];
    return;
  }
  if (n == 3) {
    const double y0 = series[0], y1 = series[1], y2 = series[2];
    const double v = c[0] * (((y0 - 2.0 * y1) + y2) / (1.0 + c[0] * 6.0));
    trend[0] = y0 - v;
    trend[1] = y1 + 2.0 * v;
    trend[2] = y2 - v;
    return;
  }
  std::vector<double> diagonal(static_cast<std::size_t>(n));
  std::vector<double> offDiagonal1(static_cast<std::size_t>(n));
  std::vector<double> offDiagonal2(static_cast<std::size_t>(n));

  diagonal[0] = c[1];
  offDiagonal1[0] = c[2];
  offDiagonal2[0] = c[0];
  for (std::int32_t k = 1; k <= n - 3; ++k) {
    diagonal[k] = c[6];
    offDiagonal1[k] = c[4];
    offDiagonal2[k] = c[0];
  }
  diagonal[1] = c[5];
  diagonal[n - 1] = c[1];
  diagonal[n - 2] = c[5];
  offDiagonal1[n - 2] = c[2];
  offDiagonal1[n - 1] = 0.0;
  offDiagonal2[n - 2] = 0.0;
  offDiagonal2[n - 1] = 0.0;

  double g = 0.0, alpha1 = 0.0, beta1 = 0.0, beta2 = 0.0;
  double w1 = 0.0, w2 = 0.0, f1 = 0.0, f2 = 0.0;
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

  trend[n - 1] = diagonal[n - 1];
  double x1 = trend[n - 1];
  double x2 = 0.0;
  for (std::int32_t i = n - 2; i >= 0; --i) {
    const double v = (diagonal[i] - offDiagonal1[i] * x1) - offDiagonal2[i] * x2;
    trend[i] = v;
    x2 = x1;
    x1 = v;
  }
}

}  // namespace quillane::reference
