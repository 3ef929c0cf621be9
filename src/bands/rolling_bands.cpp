#include "bands/rolling_bands.h"

#include <cstddef>
#include <limits>

#include "frame/working_storage.h"

namespace quillane {

void rollingBands(std::int32_t valueCount, std::int32_t seriesCount, std::int32_t window,
                  std::int32_t pairCount, const double* factors, const double* series,
                  const double* centre, const WindowedOutputs& out) {
  WorkingStorage<1> storage;
  double* squares = centre != nullptr ? storage.obtain(valueCount) : nullptr;
  const std::ptrdiff_t n = valueCount;
  const PairWriter writer{pairCount, factors, out, n * seriesCount};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (std::int32_t k = 0; k < seriesCount; ++k) {
    const std::ptrdiff_t base = k * n;
    const double* x = series + base;
    for (std::int32_t i = 0; i < window - 1; ++i) {
      writer.write(base + i, centre != nullptr ? centre[base + i] : nan, nan);
    }
    if (centre != nullptr) {
      const double* c = centre + base;
      for (std::int32_t j = 0; j < valueCount; ++j) {
        const double d = x[j] - c[j];
        squares[j] = d * d;
      }
      for (std::int32_t i = window - 1; i < valueCount; ++i) {
        const double sigma = windowSigma(windowSquareSum(squares + i - window + 1, window), window);
        writer.write(base + i, c[i], sigma);
      }
    } else {
      for (std::int32_t i = window - 1; i < valueCount; ++i) {
        const MeanSigma m = windowMeanSigma(x + i - window + 1, window);
        writer.write(base + i, m.mean, m.sigma);
      }
    }
  }
}

}  // namespace quillane
