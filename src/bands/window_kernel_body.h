// The body of a window kernel, compiled once per instruction set: a translation unit defines
// QUILLANE_VECTOR_DOUBLES (doubles per vector), QUILLANE_BAND_VECTORS and
// QUILLANE_CHANNEL_VECTORS (vectors of adjacent windows in flight in the bands' sums and in the
// channel, whose sums over the basis hold degree + 1 accumulators per vector; each file's counts
// are the measured best, enough chains to keep both adders busy without spilling the
// accumulators), includes this file and
// names the kernel with windowKernelNamed. Everything here has internal linkage and the shared
// per-window templates are instantiated on this file's own group type only (and always
// inlined), so nothing compiled for one instruction set is linked in place of another's.
#ifndef QUILLANE_BANDS_WINDOW_KERNEL_BODY_H
#define QUILLANE_BANDS_WINDOW_KERNEL_BODY_H

#if !defined(QUILLANE_VECTOR_DOUBLES) || !defined(QUILLANE_BAND_VECTORS) || \
    !defined(QUILLANE_CHANNEL_VECTORS)
#error "define the vector width and the vectors in flight before including the kernel body"
#endif

#include <cstdint>

#include "bands/rolling_bands.h"
#include "bands/window_kernels.h"
#include "regression/channel_filter.h"

namespace quillane {
namespace {

typedef double Vector __attribute__((vector_size(8 * QUILLANE_VECTOR_DOUBLES)));
constexpr int vectorDoubles = QUILLANE_VECTOR_DOUBLES;

// Vectors independent vectors of adjacent windows: lane l of v[i] is window i vectorDoubles
// + l. Every operation acts on each vector on its own, so the vectors' chains run side by side.
template <int Vectors>
struct WindowGroup {
  Vector v[Vectors];
};

#define QUILLANE_GROUP_OPERATOR(op)                                                         \
  template <int N>                                                                          \
  inline WindowGroup<N> operator op(WindowGroup<N> a, const WindowGroup<N>& b) {            \
    _Pragma("GCC unroll 16") for (int i = 0; i < N; ++i) a.v[i] = a.v[i] op b.v[i];         \
    return a;                                                                               \
  }                                                                                         \
  template <int N>                                                                          \
  inline WindowGroup<N> operator op(WindowGroup<N> a, double b) {                           \
    _Pragma("GCC unroll 16") for (int i = 0; i < N; ++i) a.v[i] = a.v[i] op b;              \
    return a;                                                                               \
  }                                                                                         \
  template <int N>                                                                          \
  inline WindowGroup<N> operator op(double a, WindowGroup<N> b) {                           \
    _Pragma("GCC unroll 16") for (int i = 0; i < N; ++i) b.v[i] = a op b.v[i];              \
    return b;                                                                               \
  }
QUILLANE_GROUP_OPERATOR(+)
QUILLANE_GROUP_OPERATOR(-)
QUILLANE_GROUP_OPERATOR(*)
QUILLANE_GROUP_OPERATOR(/)
#undef QUILLANE_GROUP_OPERATOR

// Value k of every window of the group whose first window starts at `at` - k (found by
// argument-dependent lookup from the per-window templates).
template <int N>
inline WindowGroup<N> loadWindowValue(const double* at, WindowGroup<N>) {
  WindowGroup<N> g;
#pragma GCC unroll 16
  for (int i = 0; i < N; ++i) __builtin_memcpy(&g.v[i], at + i * vectorDoubles, sizeof(Vector));
  return g;
}

template <int N>
inline void storeGroup(double* to, const WindowGroup<N>& g) {
#pragma GCC unroll 16
  for (int i = 0; i < N; ++i) __builtin_memcpy(to + i * vectorDoubles, &g.v[i], sizeof(Vector));
}

typedef WindowGroup<QUILLANE_BAND_VECTORS> BandGroup;
typedef WindowGroup<QUILLANE_CHANNEL_VECTORS> ChannelGroup;
constexpr std::int32_t bandLanes = vectorDoubles * QUILLANE_BAND_VECTORS;
constexpr std::int32_t channelLanes = vectorDoubles * QUILLANE_CHANNEL_VECTORS;
static_assert(windowChunk % bandLanes == 0 && windowChunk % channelLanes == 0 &&
                  windowChunk >= 2 * bandLanes && windowChunk >= 2 * channelLanes,
              "a pass of windows must hold whole groups, and two at least");

void squareSums(const double* squares, std::int32_t w, std::int32_t groups, double* variances) {
  for (std::int32_t g = 0; g < groups; ++g) {
    const std::int32_t at = g * bandLanes;
    storeGroup(variances + at, windowVariance(windowSquareSum(squares + at, w, BandGroup{}), w));
  }
}

void meanVariances(const double* values, std::int32_t w, std::int32_t groups, double* means,
                   double* variances) {
  for (std::int32_t g = 0; g < groups; ++g) {
    const std::int32_t at = g * bandLanes;
    const MeanVariance<BandGroup> m = windowMeanVariance(values + at, w, BandGroup{});
    storeGroup(means + at, m.mean);
    storeGroup(variances + at, m.variance);
  }
}

void channelPoints(const ChannelFilter& f, const double* values, std::int32_t groups,
                   bool wantSigma, double* fitted, double* slopes, double* variances) {
  for (std::int32_t g = 0; g < groups; ++g) {
    const std::int32_t at = g * channelLanes;
    const ChannelPoint<ChannelGroup> p =
        evaluateChannelWindows(f, values + at, wantSigma, ChannelGroup{});
    storeGroup(fitted + at, p.fitted);
    storeGroup(slopes + at, p.slope);
    storeGroup(variances + at, p.variance);
  }
}

constexpr WindowKernel windowKernelNamed(const char* name) {
  return {name, bandLanes, channelLanes, &squareSums, &meanVariances, &channelPoints};
}

}  // namespace
}  // namespace quillane

#endif  // QUILLANE_BANDS_WINDOW_KERNEL_BODY_H
