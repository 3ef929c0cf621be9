#include "regression/rolling_channel.h"

#include <cstddef>
#include <limits>

#include "frame/working_storage.h"
#include "regression/channel_filter.h"

namespace quillane {

void rollingChannel(std::int32_t valueCount, std::int32_t seriesCount, std::int32_t window,
                    std::int32_t degree, std::int32_t pairCount, const double* factors,
                    const double* series, const WindowedOutputs& out) {
  WorkingStorage<2> storage;
  double* filterStorage = storage.obtain(channelFilterDoubles(window, degree));
  double* scratch = storage.obtain(channelScratchDoubles(window, degree));
  const std::int64_t basisDoubles = std::int64_t{window} * (degree + 1);
  double* lastFilter = filterStorage + basisDoubles;
  double* slopeFilter = lastFilter + window;
  buildChannelFilter(window, degree, scratch, filterStorage, lastFilter, slopeFilter);
  const ChannelFilter filter{window, degree + 1, filterStorage, lastFilter, slopeFilter};

  bool wantSigma = out.sigma != nullptr;
  for (std::int32_t p = 0; p < pairCount; ++p) wantSigma = wantSigma || pairEnabled(factors[p]);
  const std::ptrdiff_t n = valueCount;
  const PairWriter writer{pairCount, factors, out, n * seriesCount};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (std::int32_t k = 0; k < seriesCount; ++k) {
    const std::ptrdiff_t base = k * n;
    for (std::int32_t i = 0; i < valueCount; ++i) {
      const ChannelPoint point = i < window - 1
                                     ? ChannelPoint{nan, nan, nan}
                                     : evaluateChannelWindow(filter, series + base + i - window + 1,
                                                             wantSigma);
      if (out.slope != nullptr) out.slope[base + i] = point.slope;
      writer.write(base + i, point.fitted, point.sigma);
    }
  }
}

}  // namespace quillane
