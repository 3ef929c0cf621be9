// The registry of window kernels, one for each lane kernel built (the generated list from
// src/trend/lane_kernels.cmake), chosen by the lane kernels' own test. Compiled for the
// baseline instruction set only.
#include "bands/window_kernels.h"

#include "trend/lane_kernels.h"

namespace quillane {

#define QUILLANE_LANE_KERNEL(name) extern const WindowKernel name##WindowKernel;
#include "trend/lane_kernel_list.inc"
#undef QUILLANE_LANE_KERNEL

namespace {

const WindowKernel* const registry[] = {
#define QUILLANE_LANE_KERNEL(name) &name##WindowKernel,
#include "trend/lane_kernel_list.inc"
#undef QUILLANE_LANE_KERNEL
};

}  // namespace

const WindowKernel& windowKernel() { return *registry[widestRunnableKernel()]; }

int builtWindowKernelCount() { return static_cast<int>(sizeof registry / sizeof registry[0]); }

const WindowKernel& builtWindowKernel(int index) { return *registry[index]; }

}  // namespace quillane
