// The data-dependent half of the trend solve run on several series at once, one series per SIMD
// lane. Each lane does exactly the scalar operations of solveHPF in the scalar order (vector
// multiplications, subtractions and divisions round every lane on its own, and nothing is
// contracted into fused multiply-add), so every lane's result is the scalar result to the bit.
//
// Kernels differ only in their vector width: two doubles (SSE2, every x86-64 processor and the
// 32-bit build; plain vector code elsewhere) or four (AVX2, chosen at run time where the processor
// and the operating system support it). Wider vectors gain nothing here: the divider's
// throughput per lane is no higher for 512-bit vectors than for 256-bit ones.
#ifndef QUILLANE_TREND_LANE_KERNELS_H
#define QUILLANE_TREND_LANE_KERNELS_H

#include <cstdint>

#include "trend/pentadiagonal_steps.h"

namespace quillane {

struct LaneKernel {
  const char* name;
  // Series solved side by side: a few vectors at a time, enough to keep the divider busy while
  // each vector's forward values wait on the one before.
  std::int32_t lanes;
  // buffer[j * lanes + l] holds value j of series l on entry and its trend on return, for the
  // n-row factorisation `factors` (n >= 2).
  void (*solveLanes)(const RowFactor* factors, std::int32_t n, double* buffer);
  // Window l is series[l .. l + n - 1], for l < lanes; lastValues[l] receives the last trend
  // value of window l, w_{n-1}, which needs no back substitution. Every value is read before
  // the first one is written.
  void (*lastValues)(const RowFactor* factors, std::int32_t n, const double* series,
                     double* lastValues);
};

// The most lanes of any kernel.
constexpr std::int32_t maxKernelLanes = 16;

// The widest kernel this processor runs; asked on every call (a read of what the C runtime's
// start-up found), so nothing is kept.
const LaneKernel& laneKernel();

// Every kernel this processor runs, narrowest first, for tests and benchmarks; returns the
// count, at most kernelCapacity.
constexpr int kernelCapacity = 2;
int runnableLaneKernels(const LaneKernel* kernels[kernelCapacity]);

}  // namespace quillane

#endif  // QUILLANE_TREND_LANE_KERNELS_H
