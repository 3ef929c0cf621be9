// Eight doubles per vector; this file alone is compiled for AVX-512F (without FMA) and runs only
// where laneKernel finds the processor and the operating system support it.
#define QUILLANE_VECTOR_DOUBLES 8
#define QUILLANE_KERNEL_VECTORS 4
#define QUILLANE_ROLLING_VECTORS 8
#include "trend/lane_kernel_body.h"

namespace quillane {

extern const LaneKernel avx512LaneKernel;
const LaneKernel avx512LaneKernel = laneKernelNamed("avx512");

}  // namespace quillane
