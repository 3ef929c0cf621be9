// Trends of one, two and three values, without the banded solve of longer series.
//
// One or two values have no second difference to penalise: the trend is the series itself, a
// copy to the bit. Three values have one, u = k'x with k = (1, -2, 1), and K'K = k k', so
// (I + lambda k k') x = y gives k'x (1 + 6 lambda) = k'y and x = y - lambda u k:
//   s = (y0 - 2 y1) + y2,   v = lambda (s / (1 + lambda 6)),   x = (y0 - v, y1 + 2 v, y2 - v),
// each operation rounded on its own in this order, lambda from slot 0 of the block (the only
// slot read). A constant or a line (s = 0) comes back exactly, and the error is a few roundings
// of the values.
//
// With observation weights the same closed form, x = y - lambda u W^-1 k, divides by each
// weight and loses to cancellation what a small weight makes large, so three weighted values
// take instead the three rows of W + lambda K'K through the trend solve's forward sweep and
// back substitution (backward stable on this positive definite matrix):
//   diagonal   lambda + w0,  w1 - slot 4,  lambda + w2     (1 + 4 lambda in the middle for w 1)
//   first      slot 2,       slot 2,       0
//   second     lambda,       0,            0
// Weights that are all exactly 1 take the unweighted closed form, so the weighted trend with
// unit weights is the unweighted one to the bit, as for longer series. With one weight 0 (and
// lambda > 0) the second difference must vanish: the two weighted values are kept and the
// third lies on their line, (y0 + y2) 0.5 in the middle, (y1 + y1) - y2 or (y1 + y1) - y0 at
// an end. With lambda 0 nothing ties it to the others and it is NaN; with a NaN lambda all
// three are NaN.
#ifndef QUILLANE_TREND_SHORT_TRENDS_H
#define QUILLANE_TREND_SHORT_TRENDS_H

#include <cstdint>
#include <limits>

#include "trend/hpf_coefficients.h"
#include "trend/pentadiagonal_steps.h"

namespace quillane {

// Lengths whose trend these forms give, without the banded solve.
inline bool isShortSystem(std::int32_t n) { return n < 4; }

struct ThreeValues {
  double x0, x1, x2;
};

inline ThreeValues trendOfThree(double lambda, double y0, double y1, double y2) {
  const double s = (y0 - 2.0 * y1) + y2;
  const double v = lambda * (s / (1.0 + lambda * 6.0));
  return {y0 - v, y1 + 2.0 * v, y2 - v};
}

// The trend of y0, y1, y2 with positive weights, by the sweep over the three rows above.
inline ThreeValues sweptTrendOfThree(const double* c, double y0, double y1, double y2,
                                     double w0, double w1, double w2) {
  const double lambda = c[HpfSlot::lambda];
  const double coupling = c[HpfSlot::edgeCoupling];
  ForwardSweep sweep;
  double alpha[3], beta[3], w[3], x[3];
  sweep.row(lambda + w0, coupling, lambda, w0 * y0, alpha[0], beta[0], w[0]);
  sweep.row(w1 - c[HpfSlot::innerCoupling], coupling, 0.0, w1 * y1, alpha[1], beta[1], w[1]);
  sweep.row(lambda + w2, 0.0, 0.0, w2 * y2, alpha[2], beta[2], w[2]);
  substituteBackward(3, w, alpha, beta, x);
  return {x[0], x[1], x[2]};
}

// The trend of three values of which exactly one, at `missing`, has weight 0.
inline ThreeValues trendOfThreeWithGap(double lambda, double y0, double y1, double y2,
                                       int missing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (lambda != lambda) return {nan, nan, nan};
  const bool tied = lambda > 0.0;
  if (missing == 0) return {tied ? (y1 + y1) - y2 : nan, y1, y2};
  if (missing == 1) return {y0, tied ? (y0 + y2) * 0.5 : nan, y2};
  return {y0, y1, tied ? (y1 + y1) - y0 : nan};
}

// The weighted trend of three values whose weights are finite, >= 0 and at least two of them
// positive; a value whose weight is 0 is never read.
inline ThreeValues weightedTrendOfThreeValues(const double* c, const double* series,
                                              const double* weights) {
  const double w0 = weights[0], w1 = weights[1], w2 = weights[2];
  const double y0 = w0 > 0.0 ? series[0] : 0.0;
  const double y1 = w1 > 0.0 ? series[1] : 0.0;
  const double y2 = w2 > 0.0 ? series[2] : 0.0;
  const double lambda = c[HpfSlot::lambda];
  if (w0 == 1.0 && w1 == 1.0 && w2 == 1.0) return trendOfThree(lambda, y0, y1, y2);
  if (w0 > 0.0 && w1 > 0.0 && w2 > 0.0) return sweptTrendOfThree(c, y0, y1, y2, w0, w1, w2);
  return trendOfThreeWithGap(lambda, y0, y1, y2, w0 > 0.0 ? (w1 > 0.0 ? 2 : 1) : 0);
}

inline void writeThree(const ThreeValues& x, double* trend) {
  trend[0] = x.x0;
  trend[1] = x.x1;
  trend[2] = x.x2;
}

// Writes the trend of series[0 .. n-1], 1 <= n <= 3, reading every value before the first
// write (so the arrays may overlap in any way).
inline void shortTrend(const double* coefficientBlock, std::int32_t n, const double* series,
                       double* trend) {
  if (n == 3) {
    writeThree(trendOfThree(coefficientBlock[HpfSlot::lambda], series[0], series[1], series[2]),
               trend);
    return;
  }
  const double first = series[0];
  const double second = n > 1 ? series[1] : 0.0;
  trend[0] = first;
  if (n > 1) trend[1] = second;
}

// The weighted trend of series[0 .. n-1], n = 2 or 3, with weights as above: two values are
// their own trend (W x = W y), three take the forms above. Everything is read before the first
// write.
inline void weightedShortTrend(const double* coefficientBlock, std::int32_t n,
                               const double* series, const double* weights, double* trend) {
  if (n < 3) {
    shortTrend(coefficientBlock, n, series, trend);
    return;
  }
  writeThree(weightedTrendOfThreeValues(coefficientBlock, series, weights), trend);
}

}  // namespace quillane

#endif  // QUILLANE_TREND_SHORT_TRENDS_H
