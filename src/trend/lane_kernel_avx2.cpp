// Four doubles per vector; this file alone is compiled for AVX2 (without FMA) and runs only
// where laneKernel finds the processor and the operating system support it.
#define QUILLANE_VECTOR_DOUBLES 4
#define QUILLANE_KERNEL_VECTORS 4
#include "trend/lane_kernel_body.h"

namespace quillane {

extern const LaneKernel avx2LaneKernel;
const LaneKernel avx2LaneKernel = laneKernelNamed("avx2");

}  // namespace quillane
