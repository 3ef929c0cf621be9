/*
 * Draws band pairs over trailing windows for several series laid end to end, around a given centre
 * or each window's own mean. Each series first gets its NaN lead-in and, with a centre, its
 * squared deviations. The window passes then fill small per-pass arrays of means and variances, by
 * kernel groups or one window at a time, and hand each slot to the writer.
 */
#include "bands/rolling_bands.h"

#include <cstddef>
#include <limits>

#include "frame/c_math.h"
#include "frame/working_storage.h"

namespace quillane {

void rollingBands(std::int32_t valueCount, std::int32_t seriesCount, std::int32_t window,
                  std::int32_t pairCount, const double* factors, const double* series,
                  const double* centre, const WindowedOutputs& out, const WindowKernel& kernel) {
  WorkingStorage<1> storage;
  double* squares = centre != nullptr ? storage.obtain(valueCount) : nullptr;
  const std::ptrdiff_t n = valueCount;
  const PairWriter writer{pairCount, factors, out, n * seriesCount};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  double means[windowChunk], variances[windowChunk];
  for (std::int32_t k = 0; k < seriesCount; ++k) {
    const std::ptrdiff_t base = k * n;
    const double* x = series + base;
    // With a window of 3, indices 0 and 1 get NaN sigma, yet a given centre is still passed on
    // there.
    for (std::int32_t i = 0; i < window - 1; ++i) {
      writer.write(base + i, centre != nullptr ? centre[base + i] : nan, nan);
    }
    const double* c = centre != nullptr ? centre + base : nullptr;
    if (c != nullptr) {
      for (std::int32_t j = 0; j < valueCount; ++j) {
        const double d = x[j] - c[j];
        squares[j] = d * d;
      }
    }
    // With 12 values, a window of 3 and 8 lanes, ten windows end at 2 to 11: one group fills slots
    // 0 to 7, a second starts at 2 and fills slots 2 to 9.
    forEachWindowChunk(
        window - 1, valueCount - 1, window, kernel.bandLanes,
        [&](std::int32_t start, std::int32_t slot, std::int32_t groups) {
          if (c != nullptr) {
            kernel.squareSums(squares + start, window, groups, variances + slot);
          } else {
            kernel.meanVariances(x + start, window, groups, means + slot, variances + slot);
          }
        },
        [&](std::int32_t start, std::int32_t slot) {
          if (c != nullptr) {
            variances[slot] = windowVariance(windowSquareSum(squares + start, window, 0.0), window);
          } else {
            const MeanVariance<double> m = windowMeanVariance(x + start, window, 0.0);
            means[slot] = m.mean;
            variances[slot] = m.variance;
          }
        },
        [&](std::int32_t end, std::int32_t slot) {
          // Runs once a pass is evaluated; without a centre the next pass rereads earlier values
          // of x, so outputs over the series would corrupt it.
          writer.write(base + end, c != nullptr ? c[end] : means[slot],
                       squareRoot(variances[slot]));
        });
  }
}

void rollingBands(std::int32_t valueCount, std::int32_t seriesCount, std::int32_t window,
                  std::int32_t pairCount, const double* factors, const double* series,
                  const double* centre, const WindowedOutputs& out) {
  rollingBands(valueCount, seriesCount, window, pairCount, factors, series, centre, out,
               windowKernel());
}

}  // namespace quillane
