// The least-squares polynomial of a trailing window as a fixed linear filter.
//
// In a window of w values y_0 .. y_{w-1} the abscissa is centred and scaled, u_k = (k - (w-1)/2)
// / s with s = max((w - 1) / 2, 1), so the normal equations' conditioning depends on w and the
// degree m alone, never on where the window lies in the series. The fit is the projection onto
// the m + 1 columns of an orthonormal basis Q of the polynomials of degree <= m on those points,
// built once per (w, m) in double-double arithmetic (double_double.h, about 106 bits, the same
// on every platform) by Gram-Schmidt run twice over the powers of u, and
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

#include "bands/window_lanes.h"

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

// Doubles of double-double scratch buildChannelFilter needs, and the doubles of the filter.
std::int64_t channelScratchDoubles(std::int32_t window, std::int32_t degree);
inline std::int64_t channelFilterDoubles(std::int32_t window, std::int32_t degree) {
  return std::int64_t{window} * (degree + 3);
}

// Fills basis (w (degree + 1)), last (w) and slope (w), from `scratch`
// (channelScratchDoubles). 1 <= degree + 1 <= w.
void buildChannelFilter(std::int32_t window, std::int32_t degree, double* scratch, double* basis,
                        double* last, double* slope);

// variance: sigma squared, the residuals' sum over w + 1; sigma is its square root
// (squareRoot, frame/c_math.h), taken one value at a time by the baseline code.
template <class Values>
struct ChannelPoint {
  Values fitted, slope, variance;
};

// The window starting at y[0], or (Values a kernel's group) adjacent windows starting at y[0],
// y[1], ...; variance only when wantSigma (else NaN). Terms = f.terms, fixed at compile time
// so that the residuals' sums over the basis stay in registers.
template <int Terms, class Values>
QUILLANE_WINDOW_INLINE ChannelPoint<Values> evaluateChannelTerms(const ChannelFilter& f,
                                                                 const double* y, bool wantSigma,
                                                                 Values lanes) {
  const std::int32_t w = f.window;
  const Values r = loadWindowValue(y + w - 1, lanes);
  Values fit = lanes * 0.0, slope = lanes * 0.0;
  for (std::int32_t k = 0; k < w; ++k) {
    const Values dy = loadWindowValue(y + k, lanes) - r;
    fit = fit + f.last[k] * dy;
    slope = slope + f.slope[k] * dy;
  }
  ChannelPoint<Values> point{r + fit, slope, lanes + std::numeric_limits<double>::quiet_NaN()};
  if (!wantSigma) return point;
  Values b[Terms];
  for (int c = 0; c < Terms; ++c) b[c] = lanes * 0.0;
  for (std::int32_t k = 0; k < w; ++k) {
    const Values dy = loadWindowValue(y + k, lanes) - r;
    const double* q = f.basis + std::int64_t{k} * Terms;
    for (int c = 0; c < Terms; ++c) b[c] = b[c] + q[c] * dy;
  }
  Values squares = lanes * 0.0;
  for (std::int32_t k = 0; k < w; ++k) {
    const double* q = f.basis + std::int64_t{k} * Terms;
    Values fitted = lanes * 0.0;
    for (int c = 0; c < Terms; ++c) fitted = fitted + q[c] * b[c];
    const Values e = (loadWindowValue(y + k, lanes) - r) - fitted;
    squares = squares + e * e;
  }
  point.variance = squares / (static_cast<double>(w) + 1.0);
  return point;
}

template <class Values>
QUILLANE_WINDOW_INLINE ChannelPoint<Values> evaluateChannelWindows(const ChannelFilter& f,
                                                                   const double* y, bool wantSigma,
                                                                   Values lanes) {
  switch (f.terms) {
    case 1: return evaluateChannelTerms<1>(f, y, wantSigma, lanes);
    case 2: return evaluateChannelTerms<2>(f, y, wantSigma, lanes);
    case 3: return evaluateChannelTerms<3>(f, y, wantSigma, lanes);
    case 4: return evaluateChannelTerms<4>(f, y, wantSigma, lanes);
    case 5: return evaluateChannelTerms<5>(f, y, wantSigma, lanes);
    case 6: return evaluateChannelTerms<6>(f, y, wantSigma, lanes);
    case 7: return evaluateChannelTerms<7>(f, y, wantSigma, lanes);
    case 8: return evaluateChannelTerms<8>(f, y, wantSigma, lanes);
    default: return evaluateChannelTerms<9>(f, y, wantSigma, lanes);
  }
}

}  // namespace quillane

#endif  // QUILLANE_REGRESSION_CHANNEL_FILTER_H
