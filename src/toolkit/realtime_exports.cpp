// The real-time indicators' C functions: rolling bands, the rolling regression channel, and the
// streaming states that give their newest values (and the trends') one value at a time.
#include <cstddef>
#include <cstdint>

#include "quillane_toolkit.h"

#include "bands/rolling_bands.h"
#include "regression/channel_filter.h"
#include "regression/rolling_channel.h"
#include "toolkit/indicator_stream.h"
#include "toolkit/toolkit_call.h"

namespace {

// The extents of one call: seriesCount series of valueCount values, and the band blocks, all
// addressable by a ptrdiff_t.
bool extentsFit(std::int32_t valueCount, std::int32_t seriesCount, std::int32_t pairCount,
                const double* factors) {
  // Negative counts go first, so the arithmetic below sees no negative series or pair count.
  // valueCount is not tested here: both callers have already required 1 <= window <= valueCount,
  // which makes it at least 1.
  if (seriesCount < 0 || pairCount < 0 || pairCount > quillane::maxBandPairs) return false;
  if (pairCount > 0 && factors == nullptr) return false;
  // valueCount is widened before the multiplication: 100000 series of 100000 values make 10^10,
  // which an int32 product could not hold.
  const std::int64_t values = std::int64_t{valueCount} * seriesCount;  // below 2^62
  // Without pairs the divisor is 1, which avoids a division by zero and still bounds the arrays
  // that hold one value per input.
  const std::int64_t blocks = pairCount > 0 ? pairCount : 1;
  // The limit is divided by the blocks instead of multiplying the values, so the test itself
  // cannot overflow. With a 64-bit ptrdiff_t the limit is 2^60 - 1 doubles, and 2 blocks leave
  // 2^59 - 1 values.
  return values <= static_cast<std::int64_t>(PTRDIFF_MAX / static_cast<std::ptrdiff_t>(
                                                 sizeof(double))) / blocks;
}

}  // namespace

extern "C" {

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_bands_rolling(
    std::int32_t valueCount, std::int32_t seriesCount, std::int32_t window,
    std::int32_t pairCount, const double* factors, const double* series, const double* centre,
    double* line, double* sigma, double* upper, double* lower) {
  if (window < 1 || window > valueCount || series == nullptr ||
      !extentsFit(valueCount, seriesCount, pairCount, factors)) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  return quillane::runToolkit([&] {
    // The second output slot is where quillane_regression_channel passes its slope; the bands have
    // none, so it is null.
    quillane::rollingBands(valueCount, seriesCount, window, pairCount, factors, series, centre,
                           {line, nullptr, sigma, upper, lower});
    return QUILLANE_OK;
  });
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_regression_channel(
    std::int32_t valueCount, std::int32_t seriesCount, std::int32_t window, std::int32_t degree,
    std::int32_t pairCount, const double* factors, const double* series, double* line,
    double* slope, double* sigma, double* upper, double* lower) {
  // A polynomial of degree d has d + 1 coefficients, so degree 2 needs a window of at least 3. The
  // degree is bounded first, so degree + 1 is computed only for a small degree.
  if (degree < 0 || degree > quillane::maxChannelDegree || window < degree + 1 ||
      window > valueCount || series == nullptr ||
      !extentsFit(valueCount, seriesCount, pairCount, factors)) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  return quillane::runToolkit([&] {
    quillane::rollingChannel(valueCount, seriesCount, window, degree, pairCount, factors, series,
                             {line, slope, sigma, upper, lower});
    return QUILLANE_OK;
  });
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_stream_size(
    const quillane_stream_config* config, std::size_t* bytes) {
  if (config == nullptr || bytes == nullptr) return QUILLANE_ERROR_ARGUMENT;
  const std::size_t size = quillane::streamBytes(*config);
  // Size 0 is streamBytes' refusal of the config; *bytes then keeps its old value.
  if (size == 0) return QUILLANE_ERROR_ARGUMENT;
  *bytes = size;
  return QUILLANE_OK;
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_stream_init(
    const quillane_stream_config* config, void* state, std::size_t bytes) {
  // The state contains doubles, so a host's raw byte buffer must start at an address aligned for
  // them.
  if (config == nullptr || state == nullptr ||
      reinterpret_cast<std::uintptr_t>(state) % alignof(double) != 0) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  const std::size_t size = quillane::streamBytes(*config);
  // initialiseStream leaves this size check to its caller. A buffer larger than needed is
  // accepted.
  if (size == 0 || bytes < size) return QUILLANE_ERROR_ARGUMENT;
  // A failed allocation comes before the first write to the state, so QUILLANE_ERROR_NO_MEMORY
  // leaves the host's memory as it was.
  return quillane::runToolkit([&] {
    quillane::initialiseStream(*config, state);
    return QUILLANE_OK;
  });
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_stream_push(
    void* state, std::int32_t count, const double* values, const double* centres,
    quillane_stream_point* points) {
  // The state must be recognised before streamTakesCentres is asked about it. A count of 0 is a
  // valid push of nothing and needs no values.
  if (!quillane::isStream(state) || count < 0 || (count > 0 && values == nullptr)) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  const bool takesCentres = quillane::streamTakesCentres(state);
  if (count > 0 && takesCentres && centres == nullptr) return QUILLANE_ERROR_ARGUMENT;
  // Each push advances the state, so order matters, but the split into calls does not: 3 values
  // and then 2 leave the same state as 5 at once. Without centres 0.0 stands in, and a null points
  // array is passed on as a null point for each value.
  for (std::int32_t i = 0; i < count; ++i) {
    quillane::pushStream(state, values[i], takesCentres ? centres[i] : 0.0,
                         points != nullptr ? points + i : nullptr);
  }
  return QUILLANE_OK;
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_stream_newest(
    const void* state, quillane_stream_point* newest) {
  if (!quillane::isStream(state) || newest == nullptr) return QUILLANE_ERROR_ARGUMENT;
  quillane::newestOfStream(state, newest);
  return QUILLANE_OK;
}

}  // extern "C"
