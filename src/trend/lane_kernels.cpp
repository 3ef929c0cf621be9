// The registry of lane kernels: the generated list (from src/trend/lane_kernels.cmake) names
// each kernel built, narrowest first; runs_<name> says whether this processor and its
// operating system run it. This file is compiled for the baseline instruction set only.
#include "trend/lane_kernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#define QUILLANE_X86_FEATURES 1
#endif

namespace quillane {

#define QUILLANE_LANE_KERNEL(name) extern const LaneKernel name##LaneKernel;
#include "trend/lane_kernel_list.inc"
#undef QUILLANE_LANE_KERNEL

namespace {

#if defined(QUILLANE_X86_FEATURES)
// The state components the operating system has enabled for XSAVE (XCR0): bits 1 and 2 (SSE
// and AVX registers), 5 to 7 (AVX-512's mask registers and the upper halves of zmm0-15 and
// zmm16-31). Zero where the operating system does not use XSAVE, which enables neither.
unsigned long long enabledStateComponents() {
  unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_OSXSAVE) == 0) return 0;
  unsigned int low = 0, high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (static_cast<unsigned long long>(high) << 32) | low;
}

// CPUID leaf 7, sub-leaf 0, register EBX: the extended feature flags.
unsigned int extendedFeatures() {
  unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return 0;
  return ebx;
}

constexpr unsigned long long avxState = 0x6, avx512State = 0xe6;

[[maybe_unused]] bool runs_avx2() {
  return (enabledStateComponents() & avxState) == avxState &&
         (extendedFeatures() & bit_AVX2) != 0;
}

[[maybe_unused]] bool runs_avx512() {
  return (enabledStateComponents() & avx512State) == avx512State &&
         (extendedFeatures() & bit_AVX512F) != 0;
}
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

int widestRunnable() {
  for (int i = registeredCount - 1; i > 0; --i) {
    if (registry[i].runs()) return i;
  }
  return 0;
}

}  // namespace

const LaneKernel& laneKernel() {
  // What the processor and the operating system support does not change while the library is
  // loaded, and CPUID traps to the hypervisor in a virtual machine (about 11 us a time on the
  // machine of docs/performance.md): the choice is made once, on the first call, under the
  // language's thread-safe initialisation of a local static.
  static const int widest = widestRunnable();
  return *registry[widest].kernel;
}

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
