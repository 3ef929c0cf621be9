// Four doubles per vector; this file alone is compiled for AVX2 (without FMA) and runs only
// where laneKernel finds the processor supports it.
#define QUILLANE_VECTOR_DOUBLES 4
#define QUILLANE_KERNEL_VECTORS 4
#include "trend/lane_kernel_body.h"

namespace quillane {

extern const LaneKernel wideLaneKernel;
const LaneKernel wideLaneKernel = laneKernelNamed("avx2");

}  // namespace quillane
