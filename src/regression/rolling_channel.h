// The regression channel of every trailing window: its fitted last value, slope and residual
// sigma (channel_filter.h), and band pairs around the fitted value.
#ifndef QUILLANE_REGRESSION_ROLLING_CHANNEL_H
#define QUILLANE_REGRESSION_ROLLING_CHANNEL_H

#include <cstdint>

#include "bands/window_kernels.h"
#include "bands/windowed_outputs.h"

namespace quillane {

// seriesCount series of valueCount values one after another in series; 1 <= degree + 1 <=
// window <= valueCount, 0 <= pairCount <= 3. Values before the first full window are NaN. The
// outputs (line: the fitted last value) must not overlap series. Working storage: the filter,
// window (degree + 3) doubles, and its double-double scratch while it is built (and
// windowChunk doubles three times on the stack).
void rollingChannel(std::int32_t valueCount, std::int32_t seriesCount, std::int32_t window,
                    std::int32_t degree, std::int32_t pairCount, const double* factors,
                    const double* series, const WindowedOutputs& out);
// The same with the given kernel (any one this processor runs: the same bits).
void rollingChannel(std::int32_t valueCount, std::int32_t seriesCount, std::int32_t window,
                    std::int32_t degree, std::int32_t pairCount, const double* factors,
                    const double* series, const WindowedOutputs& out, const WindowKernel& kernel);

}  // namespace quillane

#endif  // QUILLANE_REGRESSION_ROLLING_CHANNEL_H
