// The registry of lane kernels: the generated list (from src/trend/lane_kernels.cmake) names
// each kernel built, narrowest first; runs_<name> says whether this processor and its
// operating system run it. This file is compiled for the baseline instruction set only.
#include "trend/lane_kernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUILLANE_X86_FEATURES 1
#endif

namespace quillane {

#define QUILLANE_LANE_KERNEL(name) extern const LaneKernel name##LaneKernel;
#include "trend/lane_kernel_list.inc"
#undef QUILLANE_LANE_KERNEL

namespace {

#if defined(QUILLANE_X86_FEATURES)
// __builtin_cpu_supports reads the processor model that the C runtime's start-up filled in, and
// counts AVX2 and AVX-512F only where the operating system saves their registers (XCR0). So
// asking on every call costs a load, not a CPUID (which traps to the hypervisor in a virtual
// machine), and the library keeps no choice of its own between calls.
[[maybe_unused]] bool runs_avx2() { return __builtin_cpu_supports("avx2"); }

[[maybe_unused]] bool runs_avx512() { return __builtin_cpu_supports("avx512f"); }
#endif

// The baseline: every processor the library is built for.
[[maybe_unused]] bool runs_sse2() { return true; }

struct RegisteredKernel {
  const LaneKernel* kernel;
  bool (*runs)();
};

const RegisteredKernel registry[] = {
#define QUILLANE_LANE_KERNEL(name) {&name##LaneKernel, &runs_##name},
#include "trend/lane_kernel_list.inc"
#undef QUILLANE_LANE_KERNEL
};
constexpr int registeredCount = static_cast<int>(sizeof registry / sizeof registry[0]);
static_assert(registeredCount <= kernelCapacity, "more kernels than kernelCapacity");

}  // namespace

int widestRunnableKernel() {
  for (int i = registeredCount - 1; i > 0; --i) {
    if (registry[i].runs()) return i;
  }
  return 0;
}

const LaneKernel& laneKernel() { return *registry[widestRunnableKernel()].kernel; }

int builtLaneKernelCount() { return registeredCount; }

const LaneKernel& builtLaneKernel(int index) { return *registry[index].kernel; }

bool processorRuns(int index) { return registry[index].runs(); }

std::int32_t mostBuiltLanes() {
  std::int32_t most = 0;
  for (const RegisteredKernel& entry : registry) {
    if (entry.kernel->lanes > most) most = entry.kernel->lanes;
  }
  return most;
}

std::int32_t mostBuiltRollingLanes() {
  std::int32_t most = 0;
  for (const RegisteredKernel& entry : registry) {
    if (entry.kernel->rollingLanes > most) most = entry.kernel->rollingLanes;
  }
  return most;
}

int runnableLaneKernels(const LaneKernel* kernels[kernelCapacity]) {
  int count = 0;
  for (const RegisteredKernel& entry : registry) {
    if (entry.runs()) kernels[count++] = entry.kernel;
  }
  return count;
}

}  // namespace quillane
