// The data-dependent half of the trend solve run on several series at once, one series per SIMD
// lane. Each lane does exactly the scalar operations of solveHPF in the scalar order (vector
// multiplications, subtractions and divisions round every lane on its own, and nothing is
// contracted into fused multiply-add), so every lane's result is the scalar result to the bit.
//
// Kernels differ in their vector width and in the vectors they keep in flight: two doubles
// (SSE2, every x86-64 processor and the 32-bit build; plain vector code elsewhere), four (AVX2)
// or eight (AVX-512F), the wider ones chosen at run time where the processor and the operating
// system support them. Each forward value waits on the one before it in its lane, so a kernel
// keeps enough independent vectors in flight for the divider, whose throughput per lane doubles
// from 256-bit to 512-bit vectors on processors with a full-width divider (AMD Zen 5).
// The kernels built are listed in src/trend/lane_kernels.cmake.
#ifndef QUILLANE_TREND_LANE_KERNELS_H
#define QUILLANE_TREND_LANE_KERNELS_H

#include <cstddef>
#include <cstdint>

#include "trend/pentadiagonal_steps.h"

namespace quillane {

// How the series of a group of lanes lie: lanesAdjacent, laneOffsets[l] = l for every lane (a
// row of lanes is one vector load or store); valueRuns, valueStride 1 (each lane's values one
// after another, moved to and from rows of lanes in square tiles turned over in registers, a
// band of vectorDoubles rows at a time); strided, anything else.
enum class LaneLayout { lanesAdjacent, valueRuns, strided };

// The series of a group of lanes in a caller's array: value j of lane l at
// values[laneOffsets[l] + j * valueStride]. Lanes beyond the last series repeat its offset (so
// they read and write only where it does, the same values).
template <class Value>
struct LaneSeries {
  Value* values;
  const std::ptrdiff_t* laneOffsets;
  std::ptrdiff_t valueStride;
  LaneLayout layout;
};

struct LaneKernel {
  const char* name;
  // Series solved side by side: a few vectors at a time, enough to keep the divider busy while
  // each vector's forward values wait on the one before.
  std::int32_t lanes;
  // Windows whose last values lastValues computes side by side.
  std::int32_t rollingLanes;
  // The trends of `lanes` series of n >= 2 values for the n-row factorisation `factors`; when
  // `entries` (the assembled rows of the matrix, assembleRows) is given, the factorisation is
  // computed from them into `factors` along the way (factoriseTrend's values), its chain
  // running beside the lanes'. buffer: (n + 3) * lanes doubles of working storage (n rows of
  // lanes of w from its first 64-byte line). Every series value is read before the first trend
  // value is written, so trend may be series.
  void (*solveLanes)(const BandRow* entries, RowFactor* factors, std::int32_t n,
                     LaneSeries<const double> series, double* buffer, LaneSeries<double> trend);
  // Window l is series[l .. l + n - 1], for l < rollingLanes; lastValues[l] receives the last
  // trend value of window l, w_{n-1}, which needs no back substitution. Every value is read
  // before the first one is written.
  void (*lastValues)(const RowFactor* factors, std::int32_t n, const double* series,
                     double* lastValues);
  // The group that long series take (longSeriesRows), of longSeriesLanes <= lanes lanes (lanes
  // and solveLanes themselves where the kernel has no narrower one), with solveLanes' contract
  // and a buffer of (n + 3) * longSeriesLanes doubles, less than the wider group's.
  std::int32_t longSeriesLanes;
  void (*solveLongSeries)(const BandRow* entries, RowFactor* factors, std::int32_t n,
                          LaneSeries<const double> series, double* buffer,
                          LaneSeries<double> trend);
  // Where the kernel has one (sideBySideLanes > 0): the group that long series (longSeriesRows)
  // side by side in the series and the trend take, sideBySideLanes of them at a time, lanes
  // adjacent in both. w waits in the trend, so the buffer is not used and the storage stays
  // that of `lanes`; series past the last whole group take solveLanes.
  std::int32_t sideBySideLanes;
  void (*solveSideBySide)(const BandRow* entries, RowFactor* factors, std::int32_t n,
                          LaneSeries<const double> series, double* buffer,
                          LaneSeries<double> trend);
};

// Series whose values lie one after another, in the series and the trend, of more values than
// this for a group of `lanes`, take the kernel's long-series group: the group's rows of w
// (n x lanes doubles) then exceed 16 MiB and leave the last-level cache, and a narrower group's
// rows stay in it. Side by side a narrower group would read part of every line that the next
// group reads again: those take the kernel's side-by-side group where it names one (rows read
// and written whole, no buffer), and its own group otherwise.
constexpr std::int32_t longSeriesRows(std::int32_t lanes) {
  return static_cast<std::int32_t>((std::int64_t{16} << 20) / (std::int64_t{lanes} * 8));
}

// The most lanes of any kernel.
constexpr std::int32_t maxKernelLanes = 64;

// The widest kernel this processor and its operating system run, found on the first call (a few
// CPUID and XGETBV instructions) and the same on every later one.
const LaneKernel& laneKernel();

// Every kernel built into the library, narrowest first (the list's order), whether or not this
// processor runs it: builtLaneKernel(i) for i < builtLaneKernelCount().
int builtLaneKernelCount();
const LaneKernel& builtLaneKernel(int index);
// Whether the processor has the kernel's instructions and the operating system saves its
// registers on a context switch (XCR0).
bool processorRuns(int index);
// The index of the widest kernel processorRuns (0, the baseline, at least), asked anew on every
// call; the window kernels (bands/window_kernels.h) are chosen by it too.
int widestRunnableKernel();

// The most lanes, and the most rolling lanes, of any kernel built: working storage sized for
// them serves whichever kernel a processor runs.
std::int32_t mostBuiltLanes();
std::int32_t mostBuiltRollingLanes();

// Every kernel this processor runs, narrowest first, for tests and benchmarks; returns the
// count, at most kernelCapacity.
constexpr int kernelCapacity = 8;
int runnableLaneKernels(const LaneKernel* kernels[kernelCapacity]);

}  // namespace quillane

#endif  // QUILLANE_TREND_LANE_KERNELS_H
