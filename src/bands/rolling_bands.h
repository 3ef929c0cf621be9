// Band pairs whose sigma is taken over a trailing window, so that a value once drawn never
// changes when later values arrive.
//
// For a window of w values ending at index i, with deviations d_j = series[j] - centre[j]:
//   S_i = sum over j = i - w + 1 .. i, ascending, of d_j d_j, from 0.0,
//   sigma_i = sqrt(S_i / (w + 1)),
// the divisor of the whole-series bands with N = w. Every window's sum is formed afresh from its
// own w squares (no running sum is carried from window to window), so no rounding drifts along
// a series, a NaN spoils only the windows that hold it, and a window of zero deviations gives
// exactly 0. With no centre the line is the window's own mean, taken about its first value a so
// that only the window's spread meets the rounding, m_i = a + (sum of (x_j - a), ascending, from
// 0.0) / w, and d_j = series[j] - m_i: two passes over the window; a window of equal values has
// its value as mean and sigma 0, at any magnitude.
//
// Before the first full window (i < w - 1) sigma and the bands are NaN.
#ifndef QUILLANE_BANDS_ROLLING_BANDS_H
#define QUILLANE_BANDS_ROLLING_BANDS_H

#include <cstdint>

#include "bands/window_kernels.h"
#include "bands/window_lanes.h"
#include "bands/windowed_outputs.h"

namespace quillane {

// The w squares of the window (or windows) starting at squares[0], summed in ascending order.
template <class Values>
QUILLANE_WINDOW_INLINE Values windowSquareSum(const double* squares, std::int32_t w,
                                              Values lanes) {
  Values sum = lanes * 0.0;
  for (std::int32_t k = 0; k < w; ++k) sum = sum + loadWindowValue(squares + k, lanes);
  return sum;
}

// The variance, sigma squared, from a window's deviation sum; sigma is its square root
// (squareRoot, frame/c_math.h), taken one value at a time by the baseline code.
template <class Values>
QUILLANE_WINDOW_INLINE Values windowVariance(Values squareSum, std::int32_t w) {
  return squareSum / (static_cast<double>(w) + 1.0);
}

// The mean and variance of the w values starting at values[0], about that mean.
template <class Values>
struct MeanVariance {
  Values mean, variance;
};

// Both passes work about the window's first value a: the mean's offset s = (sum of x - a) / w
// and the deviations (x - a) - s. The differences x - a are exact for values within a factor
// of two of each other, so the deviations never carry the rounding of the mean itself (at an
// offset of 1e6 an ulp of the mean is 1.2e-10, as large as a quiet window's sigma's last
// digits): the mean, a + s, is rounded only for the centre line.
template <class Values>
QUILLANE_WINDOW_INLINE MeanVariance<Values> windowMeanVariance(const double* values, std::int32_t w,
                                                              Values lanes) {
  const Values first = loadWindowValue(values, lanes);
  Values sum = lanes * 0.0;
  for (std::int32_t k = 0; k < w; ++k) sum = sum + (loadWindowValue(values + k, lanes) - first);
  const Values shift = sum / static_cast<double>(w);
  Values squares = lanes * 0.0;
  for (std::int32_t k = 0; k < w; ++k) {
    const Values d = (loadWindowValue(values + k, lanes) - first) - shift;
    squares = squares + d * d;
  }
  return {first + shift, windowVariance(squares, w)};
}

// Bands of seriesCount series of valueCount values each, one after another in series (and in
// centre, when it is given; null: the window mean). 1 <= window <= valueCount, 0 <= pairCount
// <= 3. The outputs (WindowedOutputs; line receives the centre or the window mean, slope is
// not written) must not overlap the inputs. Working storage: valueCount doubles when a
// centre is given, else none (and windowChunk doubles twice on the stack).
void rollingBands(std::int32_t valueCount, std::int32_t seriesCount, std::int32_t window,
                  std::int32_t pairCount, const double* factors, const double* series,
                  const double* centre, const WindowedOutputs& out);
// The same with the given kernel (any one this processor runs: the same bits).
void rollingBands(std::int32_t valueCount, std::int32_t seriesCount, std::int32_t window,
                  std::int32_t pairCount, const double* factors, const double* series,
                  const double* centre, const WindowedOutputs& out, const WindowKernel& kernel);

}  // namespace quillane

#endif  // QUILLANE_BANDS_ROLLING_BANDS_H
