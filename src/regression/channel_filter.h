// The least-squares polynomial of a trailing window as a fixed linear filter.
//
// In a window of w values y_0 .. y_{w-1} the abscissa is centred and scaled, u_k = (k - (w-1)/2)
// / s with s = max((w - 1) / 2, 1), so the normal equations' conditioning depends on w and the
// degree m alone, never on where the window lies in the series. The fit is the projection onto
// the m + 1 columns of an orthonormal basis Q of the polynomials of degree <= m on those points,
// built once per (w, m) in long double by Gram-Schmidt run twice over the powers of u, and
// rounded to doubles; from it, once per call as well:
//   last[k]  = sum_c Q[k][c] Q[w-1][c]     the fitted value at the window's last point is
//                                          sum_k last[k] y_k,
//   slope[k] = sum_c Q[k][c] q_c'(u_{w-1}) / s    its derivative per index step.
// Every window of every series is evaluated with these same doubles.
//
// Per window (evaluateChannelWindow), with the reference r = y_{w-1} taken out first (the fit of
// y - r is the fit of y less r, since the constants lie in the span), so that only the window's
// local spread meets the filter's rounding:
//   dy_k = y_k - r; fitted = r + sum_k last[k] dy_k; slope = sum_k slope[k] dy_k (ascending k,
//   from 0.0);
//   when sigma is asked for: b_c = sum_k Q[k][c] dy_k, residual e_k = dy_k - sum_c Q[k][c] b_c
//   (ascending c from 0.0), sigma = sqrt((sum_k e_k e_k) / (w + 1)), the bands' divisor; the
//   residuals are formed one by one, so an exact polynomial gives a sigma at rounding level and
//   never a negative variance.
// A NaN in a window makes that window's results NaN and no other's.
#ifndef QUILLANE_REGRESSION_CHANNEL_FILTER_H
#define QUILLANE_REGRESSION_CHANNEL_FILTER_H

#include <cstdint>
#include <limits>

#include "frame/c_math.h"

namespace quillane {

constexpr std::int32_t maxChannelDegree = 8;

// The filter of one (window, degree): basis holds w rows of terms = degree + 1 doubles.
struct ChannelFilter {
  std::int32_t window;
  std::int32_t terms;
  const double* basis;
  const double* last;
  const double* slope;
};

// Doubles of long double scratch buildChannelFilter needs, and the doubles of the filter.
std::int64_t channelScratchDoubles(std::int32_t window, std::int32_t degree);
inline std::int64_t channelFilterDoubles(std::int32_t window, std::int32_t degree) {
  return std::int64_t{window} * (degree + 3);
}

// Fills basis (w (degree + 1)), last (w) and slope (w), from `scratch`
// (channelScratchDoubles). 1 <= degree + 1 <= w.
void buildChannelFilter(std::int32_t window, std::int32_t degree, double* scratch, double* basis,
                        double* last, double* slope);

struct ChannelPoint {
  double fitted, slope, sigma;
};

// One window y[0 .. w-1]; sigma only when wantSigma (else NaN).
inline ChannelPoint evaluateChannelWindow(const ChannelFilter& f, const double* y,
                                          bool wantSigma) {
  const std::int32_t w = f.window;
  const double r = y[w - 1];
  double fit = 0.0, slope = 0.0;
  for (std::int32_t k = 0; k < w; ++k) {
    const double dy = y[k] - r;
    fit = fit + f.last[k] * dy;
    slope = slope + f.slope[k] * dy;
  }
  ChannelPoint point{r + fit, slope, 0.0};
  if (!wantSigma) {
    point.sigma = std::numeric_limits<double>::quiet_NaN();
    return point;
  }
  double b[maxChannelDegree + 1];
  for (std::int32_t c = 0; c < f.terms; ++c) b[c] = 0.0;
  for (std::int32_t k = 0; k < w; ++k) {
    const double dy = y[k] - r;
    const double* q = f.basis + std::int64_t{k} * f.terms;
    for (std::int32_t c = 0; c < f.terms; ++c) b[c] = b[c] + q[c] * dy;
  }
  double squares = 0.0;
  for (std::int32_t k = 0; k < w; ++k) {
    const double* q = f.basis + std::int64_t{k} * f.terms;
    double fitted = 0.0;
    for (std::int32_t c = 0; c < f.terms; ++c) fitted = fitted + q[c] * b[c];
    const double e = (y[k] - r) - fitted;
    squares = squares + e * e;
  }
  point.sigma = squareRoot(squares / (static_cast<double>(w) + 1.0));
  return point;
}

}  // namespace quillane

#endif  // QUILLANE_REGRESSION_CHANNEL_FILTER_H
