/*
 * Runs an indicator one value at a time inside a single caller-supplied block: a header, then a
 * ring of recent entries and, for some kinds, a table computed once at the start. streamBytes
 * gives the block's size, initialiseStream must fill it before the first push, and each pushStream
 * call advances the count, evaluates the newest window and keeps the resulting point in the header
 * for newestOfStream. The one-sided trend has no window and carries its sweep state in the header
 * instead.
 */
#include "toolkit/indicator_stream.h"

#include <cstring>
#include <limits>

#include "bands/rolling_bands.h"
#include "bands/windowed_outputs.h"
#include "frame/c_math.h"
#include "frame/working_storage.h"
#include "regression/channel_filter.h"
#include "trend/hpf_coefficients.h"
#include "trend/one_sided_trend.h"
#include "trend/pentadiagonal_steps.h"
#include "trend/short_trends.h"
#include "trend/trend_factorisation.h"

namespace quillane {

namespace {

constexpr std::uint64_t streamMagic = 0x51554c4e53545231ULL;  // "QULNSTR1"

struct StreamHeader {
  std::uint64_t magic;
  // The size streamBytes gave at the start; isStream recomputes it from the fields below and wants
  // the same number.
  std::uint64_t bytes;
  // Fields a kind does not use are stored as 0, whatever the configuration said.
  std::int32_t kind, window, degree, pairCount;
  // Values pushed so far; it picks the ring slot and tells when the first window is full.
  std::int64_t count;
  double factors[maxBandPairs];
  double block[7];
  ForwardSweep sweep;  // the one-sided trend's long system
  double earlier;      // the one-sided trend: the value pushed before the last
  double previous;     // the one-sided trend: the last value pushed
  quillane_stream_point newest;
};

static_assert(sizeof(StreamHeader) % sizeof(double) == 0, "the doubles follow the header");

bool windowed(std::int32_t kind) { return kind != QUILLANE_STREAM_ONE_SIDED_TREND; }

// The doubles after the header: the ring (2 window) first, then the kind's own.
std::int64_t bodyDoubles(const quillane_stream_config& config) {
  const std::int64_t w = config.window;
  switch (config.kind) {
    case QUILLANE_STREAM_ONE_SIDED_TREND: return 0;
    // Five doubles per window element hold the trend's factorisation behind the ring, so window 10
    // takes 20 + 50 = 70.
    case QUILLANE_STREAM_ROLLING_TREND: return 2 * w + 5 * w;
    case QUILLANE_STREAM_CHANNEL: return 2 * w + channelFilterDoubles(config.window, config.degree);
    default: return 2 * w;
  }
}

bool configValid(const quillane_stream_config& s) {
  const bool pairsValid = s.pairCount >= 0 && s.pairCount <= maxBandPairs;
  switch (s.kind) {
    case QUILLANE_STREAM_ONE_SIDED_TREND: return s.coefficientBlock != nullptr;
    case QUILLANE_STREAM_ROLLING_TREND: return s.coefficientBlock != nullptr && s.window >= 2;
    case QUILLANE_STREAM_BANDS:
    case QUILLANE_STREAM_MEAN_BANDS: return pairsValid && s.window >= 1;
    case QUILLANE_STREAM_CHANNEL:
      return pairsValid && s.degree >= 0 && s.degree <= maxChannelDegree &&
             s.window >= s.degree + 1;
    default: return false;
  }
}

double* body(void* state) {
  return reinterpret_cast<double*>(static_cast<unsigned char*>(state) + sizeof(StreamHeader));
}
StreamHeader& header(void* state) { return *static_cast<StreamHeader*>(state); }

// Splits the stored table as initialiseStream laid it out: basis, last-value filter, slope filter.
// Both places must keep the same order.
ChannelFilter channelFilterOf(const StreamHeader& h, double* filter) {
  const std::int64_t basis = std::int64_t{h.window} * (h.degree + 1);
  return {h.window, h.degree + 1, filter, filter + basis, filter + basis + h.window};
}

double nan() { return std::numeric_limits<double>::quiet_NaN(); }

void setPairs(const StreamHeader& h, quillane_stream_point& point) {
  if (h.pairCount == 0) return;  // the point's bands stay NaN
  for (std::int32_t p = 0; p < maxBandPairs; ++p) {
    const bool drawn = p < h.pairCount && pairEnabled(h.factors[p]);
    const double offset = drawn ? h.factors[p] * point.sigma : nan();
    point.upper[p] = drawn ? point.line + offset : nan();
    point.lower[p] = drawn ? point.line - offset : nan();
  }
}

}  // namespace

// Returns 0 both for a configuration that is not valid and for a size that size_t cannot hold.
std::size_t streamBytes(const quillane_stream_config& config) {
  if (!configValid(config)) return 0;
  const std::int64_t doubles = bodyDoubles(config);
  if (doubles > (std::numeric_limits<std::int64_t>::max() / 8) ||
      static_cast<std::uint64_t>(doubles) >
          (std::numeric_limits<std::size_t>::max() - sizeof(StreamHeader)) / sizeof(double)) {
    return 0;
  }
  return sizeof(StreamHeader) + static_cast<std::size_t>(doubles) * sizeof(double);
}

// state must have streamBytes(config) bytes, aligned for the header, and config must be one for
// which that size is not 0.
void initialiseStream(const quillane_stream_config& config, void* state) {
  // The channel's filter is built in working storage first, so a failure writes nothing.
  WorkingStorage<2> storage;
  double* filter = nullptr;
  if (config.kind == QUILLANE_STREAM_CHANNEL) {
    filter = storage.obtain(channelFilterDoubles(config.window, config.degree));
    double* scratch = storage.obtain(channelScratchDoubles(config.window, config.degree));
    const std::int64_t basis = std::int64_t{config.window} * (config.degree + 1);
    buildChannelFilter(config.window, config.degree, scratch, filter, filter + basis,
                       filter + basis + config.window);
  }
  // Value initialisation zeroes count, earlier and previous, so the stream starts with no values
  // behind it.
  StreamHeader h{};
  h.magic = streamMagic;
  h.bytes = streamBytes(config);
  h.kind = config.kind;
  h.window = windowed(config.kind) ? config.window : 0;
  h.degree = config.kind == QUILLANE_STREAM_CHANNEL ? config.degree : 0;
  const bool banded = config.kind == QUILLANE_STREAM_BANDS ||
                      config.kind == QUILLANE_STREAM_MEAN_BANDS ||
                      config.kind == QUILLANE_STREAM_CHANNEL;
  h.pairCount = banded ? config.pairCount : 0;
  for (std::int32_t p = 0; p < h.pairCount; ++p) h.factors[p] = config.factors[p];
  if (config.kind == QUILLANE_STREAM_ONE_SIDED_TREND ||
      config.kind == QUILLANE_STREAM_ROLLING_TREND) {
    std::memcpy(h.block, config.coefficientBlock, sizeof h.block);
  }
  h.newest = {0, nan(), nan(), nan(), {nan(), nan(), nan()}, {nan(), nan(), nan()}};
  header(state) = h;
  double* rest = body(state);
  const std::int64_t ring = 2 * std::int64_t{h.window};
  for (std::int64_t k = 0; k < ring; ++k) rest[k] = 0.0;
  if (config.kind == QUILLANE_STREAM_ROLLING_TREND) {
    // Factorised once here, since the system depends on the coefficients and the window, not on
    // the pushed values.
    factoriseTrend(h.block, h.window, reinterpret_cast<RowFactor*>(rest + ring));
  } else if (config.kind == QUILLANE_STREAM_CHANNEL) {
    std::memcpy(rest + ring, filter,
                static_cast<std::size_t>(channelFilterDoubles(h.window, h.degree)) *
                    sizeof(double));
  }
}

bool isStream(const void* state) {
  if (state == nullptr || reinterpret_cast<std::uintptr_t>(state) % alignof(double) != 0) {
    return false;
  }
  StreamHeader h;
  std::memcpy(&h, state, sizeof h);
  if (h.magic != streamMagic) return false;
  // h.block is an array, so configValid's null test passes; the factors stay empty because the
  // check does not read them.
  quillane_stream_config config{h.kind, h.window, h.degree, h.pairCount, {}, h.block};
  return configValid(config) && h.bytes == streamBytes(config) && h.count >= 0;
}

bool streamTakesCentres(const void* state) {
  return static_cast<const StreamHeader*>(state)->kind == QUILLANE_STREAM_BANDS;
}

void pushStream(void* state, double value, double centre, quillane_stream_point* point) {
  StreamHeader& h = header(state);
  double* ring = body(state);
  const std::int32_t w = h.window;
  quillane_stream_point out = {h.count + 1,       nan(), nan(), nan(), {nan(), nan(), nan()},
                               {nan(), nan(), nan()}};
  if (h.kind == QUILLANE_STREAM_ONE_SIDED_TREND) {
    // The position is capped at 3, so from the fourth value on every push passes the same index.
    // The first value is its own trend.
    const std::int32_t i = h.count < 3 ? static_cast<std::int32_t>(h.count) : 3;
    out.line = i == 0 ? value : oneSidedNextEnd(h.block, h.sweep, h.earlier, h.previous, value, i);
    h.earlier = h.previous;
    h.previous = value;
  } else {
    const std::int64_t slot = h.count % w;
    double entry = value;
    if (h.kind == QUILLANE_STREAM_BANDS) {
      // The centre is applied at push time, so a later centre does not change entries already in
      // the ring.
      const double d = value - centre;
      entry = d * d;
    }
    // Each entry is written twice, w apart, so once the window is full the last w entries lie in
    // one unbroken run, oldest first. With w = 4 and count 5, slot is 1, ring[1] and ring[5] are
    // written and the window is ring[2] to ring[5].
    ring[slot] = entry;
    ring[slot + w] = entry;
    const bool full = h.count + 1 >= w;
    const double* window = ring + slot + 1;
    double* extra = ring + 2 * std::int64_t{w};
    switch (h.kind) {
      case QUILLANE_STREAM_ROLLING_TREND:
        // Windows of two and three values take the batch's closed forms (short_trends.h).
        if (!full) break;
        if (w == 2) {
          out.line = window[1];
        } else if (w == 3) {
          out.line = trendOfThree(h.block[HpfSlot::lambda], window[0], window[1], window[2]).x2;
        } else {
          out.line = lastForwardValue(reinterpret_cast<RowFactor*>(extra), w, window);
        }
        break;
      case QUILLANE_STREAM_BANDS:
        // The line follows the centre from the first push, while sigma, and so the bands, wait for
        // a full window.
        out.line = centre;
        if (full) out.sigma = squareRoot(windowVariance(windowSquareSum(window, w, 0.0), w));
        break;
      case QUILLANE_STREAM_MEAN_BANDS:
        if (full) {
          const MeanVariance<double> m = windowMeanVariance(window, w, 0.0);
          out.line = m.mean;
          out.sigma = squareRoot(m.variance);
        }
        break;
      default:
        if (full) {
          const ChannelPoint<double> c =
              evaluateChannelWindows(channelFilterOf(h, extra), window, true, 0.0);
          out.line = c.fitted;
          out.slope = c.slope;
          out.sigma = squareRoot(c.variance);
        }
        break;
    }
  }
  setPairs(h, out);
  h.count = out.count;
  h.newest = out;
  if (point != nullptr) *point = out;
}

// Before the first push this gives count 0 and NaN everywhere else.
void newestOfStream(const void* state, quillane_stream_point* point) {
  std::memcpy(point, &static_cast<const StreamHeader*>(state)->newest, sizeof *point);
}

}  // namespace quillane
