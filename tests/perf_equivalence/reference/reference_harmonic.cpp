// Reference harmonic model: the frequency iteration reading its filtered series back from the
// scratch array, the fit and the model update each calling sin and cos separately.
#include "reference/reference_routines.h"

#include <cmath>
#include <limits>
#include <vector>

namespace quillane::reference {
namespace {

// Fits a constant plus a sequence of single-frequency waves to a series, one wave per round. The
// model starts as the mean; each round estimates a frequency from the residual, series minus
// model, solves for offset and amplitudes at that frequency, and adds the wave to the model, so
// the next round sees only what is left. The equivalence tests compare results exactly, so
// regrouping the floating-point operations can break them.
struct Fit {
  double omega, offset, cosAmplitude, sinAmplitude;
  std::int32_t passes;
};

Fit estimateAndFit(std::int32_t n, double invCount, double tolerance, const double* series,
                   const double* model, double* u) {
  const double e0 = series[0] - model[0];
  u[0] = e0;
  const double firstSquare = e0 * e0;
  const double e1 = series[1] - model[1];
  double alpha = 2.0, previous = 0.0;
  std::int32_t passes = 0;
  // A NaN alpha or tolerance makes the comparison false and ends the loop. The cap allows 5001
  // passes: series 1, 3 has residuals -1, 1, and alpha falls by 1 each pass (2, 1, 0, -1, ...)
  // without settling.
  while (std::fabs(previous - alpha) > tolerance && passes <= 5000) {
    previous = alpha;
    u[1] = alpha * u[0] + e1;
    double m = u[1] * u[0];
    double l = firstSquare;
    for (std::int32_t j = 2; j < n; ++j) {
      const double e = series[j] - model[j];
      u[j] = (e + alpha * u[j - 1]) - u[j - 2];
      m = m + u[j - 1] * (u[j - 2] + u[j]);
      l = l + u[j - 1] * u[j - 1];
    }
    passes = passes + 1;
    // Least-squares slope of u[j] + u[j-2] on u[j-1], taking u[-1] as 0; an all-zero residual
    // gives 0/0, NaN.
    alpha = m / l;
  }
  // Alpha stands for 2 cos(omega), so a value outside [-2, 2] gives NaN, which spreads through the
  // fit into the model.
  const double omega = std::acos(alpha * 0.5);

  double sc = 0.0, ss = 0.0, scc = 0.0, sss = 0.0, ssc = 0.0, se = 0.0, sce = 0.0, sse = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * omega;
    const double c = std::cos(t);
    const double s = std::sin(t);
    const double e = series[i] - model[i];
    sc = sc + c;
    ss = ss + s;
    scc = scc + c * c;
    sss = sss + s * s;
    ssc = ssc + s * c;
    se = se + e;
    sce = sce + c * e;
    sse = sse + s * e;
  }
  const double w = invCount;
  const double mc = w * sc, ms = w * ss, mcc = w * scc, mss = w * sss, msc = w * ssc;
  const double me = w * se, mce = w * sce, mse = w * sse;
  // At omega 0 every sine is 0 and every cosine 1, so the system below is singular; only the mean
  // residual is fitted.
  if (omega == 0.0) {
    return {omega, me, 0.0, 0.0, passes};
  }
  const double a = msc - ms * mc;
  const double b = mss - ms * ms;
  const double d = mcc - mc * mc;
  const double p = mse - me * ms;
  const double q = mce - me * mc;
  // The offset is already eliminated: a, b, d, p and q are covariances, leaving a 2 by 2 system
  // solved by Cramer's rule.
  const double r = 1.0 / (a * a - d * b);
  const double cosAmplitude = (p * a - b * q) * r;
  const double sinAmplitude = (a * q - d * p) * r;
  return {omega, (me - mc * cosAmplitude) - ms * sinAmplitude, cosAmplitude, sinAmplitude,
          passes};
}

}  // namespace

void calculateQuillane(std::int32_t n, std::int32_t harmonics, double tolerance,
                       const double* series, double* model, std::int32_t* passesPerHarmonic) {
  const double invCount = 1.0 / static_cast<double>(n);
  std::vector<double> scratch(static_cast<std::size_t>(n < 0 ? 0 : n));
  double sum = 0.0;
  for (std::int32_t k = 0; k < n; ++k) {
    sum = sum + series[k];
  }
  const double mean = sum * invCount;
  for (std::int32_t k = 0; k < n; ++k) {
    model[k] = mean;
  }
  if (harmonics <= 0 || n == 0) {
    return;
  }
  // The estimate reads series[1], so a single sample must leave here; no pass counts are written.
  if (n == 1) {
    model[0] = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  for (std::int32_t h = 0; h < harmonics; ++h) {
    const Fit fit = estimateAndFit(n, invCount, tolerance, series, model, scratch.data());
    if (passesPerHarmonic != nullptr) {
      passesPerHarmonic[h] = fit.passes;
    }
    for (std::int32_t k = 0; k < n; ++k) {
      const double t = static_cast<double>(k) * fit.omega;
      model[k] = (std::sin(t) * fit.sinAmplitude + (std::cos(t) * fit.cosAmplitude + fit.offset)) +
                 model[k];
    }
  }
}

}  // namespace quillane::reference
