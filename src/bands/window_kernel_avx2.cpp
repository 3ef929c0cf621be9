// Four doubles per vector; this file alone is compiled for AVX2 (without FMA) and runs only
// where windowKernel finds the processor and the operating system support it.
#define QUILLANE_VECTOR_DOUBLES 4
#define QUILLANE_BAND_VECTORS 4
#define QUILLANE_CHANNEL_VECTORS 2
#include "bands/window_kernel_body.h"

namespace quillane {

extern const WindowKernel avx2WindowKernel;
const WindowKernel avx2WindowKernel = windowKernelNamed("avx2");

}  // namespace quillane
