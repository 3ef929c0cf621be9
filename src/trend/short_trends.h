// Trends of one, two and three values, in closed form.
//
// One or two values have no second difference to penalise: the trend is the series itself, a
// copy to the bit. Three values have one, u = k'x with k = (1, -2, 1), and K'K = k k', so
// (W + lambda k k') x = W y gives x = y - lambda u W^-1 k. Taking k' of both sides,
//   u = s / D,  s = (y0 - 2 y1) + y2,  D = 1 + lambda ((1/w0 + 4/w1) + 1/w2),
// and with v = lambda u:
//   x0 = y0 - v / w0,   x1 = y1 + (2 v) / w1,   x2 = y2 - v / w2,
// each operation rounded on its own in this order. Unit weights make every division and
// doubling exact, so the unweighted trend is this formula with w = 1:
//   D = 1 + lambda 6,  u = s / D,  v = lambda u,  x = (y0 - v, y1 + 2 v, y2 - v),
// and a constant or a line (s = 0) comes back exactly. Only slot 0 (lambda) of the block is
// read.
//
// With one weight 0 (and lambda > 0) the second difference must vanish: the two weighted values
// are kept and the third lies on their line, (y0 + y2) 0.5 in the middle, (y1 + y1) - y2 or
// (y1 + y1) - y0 at an end. With lambda 0 nothing ties it to the others and it is NaN; with a
// NaN lambda all three are NaN.
#ifndef QUILLANE_TREND_SHORT_TRENDS_H
#define QUILLANE_TREND_SHORT_TRENDS_H

#include <cstdint>
#include <limits>

#include "trend/hpf_coefficients.h"

namespace quillane {

// Lengths whose trend these closed forms give, without a sweep.
inline bool isShortSystem(std::int32_t n) { return n < 4; }

struct ThreeValues {
  double x0, x1, x2;
};

// The trend of y0, y1, y2 with positive weights w0, w1, w2.
inline ThreeValues weightedTrendOfThree(double lambda, double y0, double y1, double y2,
                                        double w0, double w1, double w2) {
  const double s = (y0 - 2.0 * y1) + y2;
  const double d = 1.0 + lambda * ((1.0 / w0 + 4.0 / w1) + 1.0 / w2);
  const double v = lambda * (s / d);
  return {y0 - v / w0, y1 + (2.0 * v) / w1, y2 - v / w2};
}

inline ThreeValues trendOfThree(double lambda, double y0, double y1, double y2) {
  return weightedTrendOfThree(lambda, y0, y1, y2, 1.0, 1.0, 1.0);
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

// Writes the trend of series[0 .. n-1], 1 <= n <= 3, reading every value before the first
// write (so the arrays may overlap in any way).
inline void shortTrend(const double* coefficientBlock, std::int32_t n, const double* series,
                       double* trend) {
  if (n == 3) {
    const ThreeValues x =
        trendOfThree(coefficientBlock[HpfSlot::lambda], series[0], series[1], series[2]);
    trend[0] = x.x0;
    trend[1] = x.x1;
    trend[2] = x.x2;
    return;
  }
  const double first = series[0];
  const double second = n > 1 ? series[1] : 0.0;
  trend[0] = first;
  if (n > 1) trend[1] = second;
}

// The weighted trend of three values whose weights are finite, >= 0 and at least two of them
// positive; a value whose weight is 0 is never read.
inline ThreeValues weightedTrendOfThreeValues(double lambda, const double* series,
                                              const double* weights) {
  const double w0 = weights[0], w1 = weights[1], w2 = weights[2];
  const double y0 = w0 > 0.0 ? series[0] : 0.0;
  const double y1 = w1 > 0.0 ? series[1] : 0.0;
  const double y2 = w2 > 0.0 ? series[2] : 0.0;
  if (w0 > 0.0 && w1 > 0.0 && w2 > 0.0) {
    return weightedTrendOfThree(lambda, y0, y1, y2, w0, w1, w2);
  }
  return trendOfThreeWithGap(lambda, y0, y1, y2, w0 > 0.0 ? (w1 > 0.0 ? 2 : 1) : 0);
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
  const ThreeValues x =
      weightedTrendOfThreeValues(coefficientBlock[HpfSlot::lambda], series, weights);
  trend[0] = x.x0;
  trend[1] = x.x1;
  trend[2] = x.x2;
}

}  // namespace quillane

#endif  // QUILLANE_TREND_SHORT_TRENDS_H
