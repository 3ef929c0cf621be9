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
    const double* c = centre != nullptr ? centre + base : nullptr;
    if (c != nullptr) {
      for (std::int32_t j = 0; j < valueCount; ++j) {
        const double d = x[j] - c[j];
        squares[j] = d * d;
      }
    }
    forEachWindowGroup(window - 1, valueCount - 1, window, [&](std::int32_t start,
                                                              std::int32_t end, auto lanes) {
      using Values = decltype(lanes);
      Values line, sigma;
      if (c != nullptr) {
        line = loadWindowValue(c + end, lanes);
        sigma = windowSigma(windowSquareSum(squares + start, window, lanes), window);
      } else {
        const MeanSigma<Values> m = windowMeanSigma(x + start, window, lanes);
        line = m.mean;
        sigma = m.sigma;
      }
      const std::int32_t count = sizeof(Values) / sizeof(double);
      for (std::int32_t l = 0; l < count; ++l) {
        writer.write(base + end + l, laneAt(line, l), laneAt(sigma, l));
      }
    });
  }
}

}  // namespace quillane
