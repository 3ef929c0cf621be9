/*
 * Slides a least-squares channel over several series laid end to end. The filter depends only on
 * window and degree, so it is built once and then applied to the windows of every series. Window
 * results collect in small stack chunks, in groups through the kernel or singly, before one writer
 * spreads them over the outputs.
 */
#include "regression/rolling_channel.h"

#include <cstddef>
#include <limits>

#include "frame/c_math.h"
#include "frame/working_storage.h"
#include "regression/channel_filter.h"

namespace quillane {

void rollingChannel(std::int32_t valueCount, std::int32_t seriesCount, std::int32_t window,
                    std::int32_t degree, std::int32_t pairCount, const double* factors,
                    const double* series, const WindowedOutputs& out,
                    const WindowKernel& kernel) {
  WorkingStorage<2> storage;
  double* filterStorage = storage.obtain(channelFilterDoubles(window, degree));
  double* scratch = storage.obtain(channelScratchDoubles(window, degree));
  const std::int64_t basisDoubles = std::int64_t{window} * (degree + 1);
  // The block holds the basis, then two window-long filters: with window 20 and degree 2 the basis
  // takes 60 doubles, lastFilter starts at 60 and slopeFilter at 80.
  double* lastFilter = filterStorage + basisDoubles;
  double* slopeFilter = lastFilter + window;
  buildChannelFilter(window, degree, scratch, filterStorage, lastFilter, slopeFilter);
  const ChannelFilter filter{window, degree + 1, filterStorage, lastFilter, slopeFilter};

  // Sigma is needed for its own output or for an enabled band pair; otherwise its work is not
  // requested.
  bool wantSigma = out.sigma != nullptr;
  for (std::int32_t p = 0; p < pairCount; ++p) wantSigma = wantSigma || pairEnabled(factors[p]);
  const std::ptrdiff_t n = valueCount;
  const PairWriter writer{pairCount, factors, out, n * seriesCount};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto write = [&](std::ptrdiff_t at, double fitted, double slope, double sigma) {
    if (out.slope != nullptr) out.slope[at] = slope;
    writer.write(at, fitted, sigma);
  };
  double fitted[windowChunk], slopes[windowChunk], variances[windowChunk];
  for (std::int32_t k = 0; k < seriesCount; ++k) {
    const std::ptrdiff_t base = k * n;
    const double* y = series + base;
    // Indices 0 to window - 2 end no full window, so each series gets its own NaN run; with window
    // 1 there is none.
    for (std::int32_t i = 0; i < window - 1; ++i) write(base + i, nan, nan, nan);
    forEachWindowChunk(
        window - 1, valueCount - 1, window, kernel.channelLanes,
        [&](std::int32_t start, std::int32_t slot, std::int32_t groups) {
          kernel.channelPoints(filter, y + start, groups, wantSigma, fitted + slot, slopes + slot,
                              variances + slot);
        },
        [&](std::int32_t start, std::int32_t slot) {
          const ChannelPoint<double> p = evaluateChannelWindows(filter, y + start, wantSigma, 0.0);
          fitted[slot] = p.fitted;
          slopes[slot] = p.slope;
          variances[slot] = p.variance;
        },
        [&](std::int32_t end, std::int32_t slot) {
          // Results go to the window's last index, and the root is taken only when variances were
          // asked for.
          write(base + end, fitted[slot], slopes[slot],
                wantSigma ? squareRoot(variances[slot]) : nan);
        });
  }
}

void rollingChannel(std::int32_t valueCount, std::int32_t seriesCount, std::int32_t window,
                    std::int32_t degree, std::int32_t pairCount, const double* factors,
                    const double* series, const WindowedOutputs& out) {
  rollingChannel(valueCount, seriesCount, window, degree, pairCount, factors, series, out,
                 windowKernel());
}

}  // namespace quillane
