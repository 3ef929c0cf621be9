// Two doubles per vector: SSE2 on x86 (the 32-bit build included), the platform's own vectors
// elsewhere.
#define QUILLANE_VECTOR_DOUBLES 2
#define QUILLANE_BAND_VECTORS 4
#define QUILLANE_CHANNEL_VECTORS 4
#include "bands/window_kernel_body.h"

namespace quillane {

extern const WindowKernel sse2WindowKernel;
const WindowKernel sse2WindowKernel = windowKernelNamed("sse2");

}  // namespace quillane
