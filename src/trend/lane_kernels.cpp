#include "trend/lane_kernels.h"

namespace quillane {

extern const LaneKernel narrowLaneKernel;
#if defined(QUILLANE_AVX2_KERNEL)
extern const LaneKernel wideLaneKernel;

namespace {
// __builtin_cpu_supports reads the processor model that the C runtime's start-up filled in (it
// checks that the operating system saves the vector registers too); it takes no lock and keeps
// nothing of ours.
bool runsAvx2() { return __builtin_cpu_supports("avx2"); }
}  // namespace
#endif

const LaneKernel& laneKernel() {
#if defined(QUILLANE_AVX2_KERNEL)
  if (runsAvx2()) {
    return wideLaneKernel;
  }
#endif
  return narrowLaneKernel;
}

int runnableLaneKernels(const LaneKernel* kernels[kernelCapacity]) {
  int count = 0;
  kernels[count++] = &narrowLaneKernel;
#if defined(QUILLANE_AVX2_KERNEL)
  if (runsAvx2()) {
    kernels[count++] = &wideLaneKernel;
  }
#endif
  return count;
}

}  // namespace quillane
