// Two doubles per vector: SSE2 on x86 (the 32-bit build included), the platform's own vectors
// elsewhere.
#define QUILLANE_VECTOR_DOUBLES 2
#define QUILLANE_KERNEL_VECTORS 8
#include "trend/lane_kernel_body.h"

namespace quillane {

extern const LaneKernel sse2LaneKernel;
const LaneKernel sse2LaneKernel = laneKernelNamed("sse2");

}  // namespace quillane
