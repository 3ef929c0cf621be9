// The window kernels: the sums of the trailing windows (rolling bands, the regression channel),
// many adjacent windows at a time. A window's sum is one chain of dependent additions, so one
// window at a time waits on the adder's latency; a kernel keeps several vectors of adjacent
// windows in flight (window_lanes.h: each lane the scalar operations of its own window, the
// same bits) and is compiled once per instruction set: two doubles a vector (SSE2, every x86-64
// processor and the 32-bit build; the platform's own vectors elsewhere), four (AVX2) or eight
// (AVX-512F), the wider ones chosen on every call where the processor and the operating system
// support them. The instruction sets are those of the trend's lane kernels, built from the one
// list in src/trend/lane_kernels.cmake and chosen by the same test (trend/lane_kernels.h), so
// the i-th window kernel belongs to the i-th lane kernel. Square roots are left to the caller,
// compiled for the baseline (frame/c_math.h).
#ifndef QUILLANE_BANDS_WINDOW_KERNELS_H
#define QUILLANE_BANDS_WINDOW_KERNELS_H

#include <algorithm>
#include <cstdint>

namespace quillane {

struct ChannelFilter;

// Window i of a call below starts at its input + i, for i < groups * (the kernel's lanes).
struct WindowKernel {
  const char* name;
  std::int32_t bandLanes;     // windows a group in the two band functions
  std::int32_t channelLanes;  // windows a group in channelPoints
  // windowVariance(windowSquareSum(...)) of each window of w squares.
  void (*squareSums)(const double* squares, std::int32_t w, std::int32_t groups,
                     double* variances);
  // windowMeanVariance of each window of w values.
  void (*meanVariances)(const double* values, std::int32_t w, std::int32_t groups,
                        double* means, double* variances);
  // evaluateChannelWindows of each window of f.window values (variances NaN unless wantSigma).
  void (*channelPoints)(const ChannelFilter& f, const double* values, std::int32_t groups,
                        bool wantSigma, double* fitted, double* slopes, double* variances);
};

// Windows evaluated a pass: a multiple of every kernel's lanes, at least twice the most, small
// enough for the stack.
constexpr std::int32_t windowChunk = 256;

// The widest kernel this processor and its operating system run, asked on every call.
const WindowKernel& windowKernel();

// Every kernel built, narrowest first, at the indices of the lane kernels (so processorRuns(i)
// says whether this processor runs builtWindowKernel(i)).
int builtWindowKernelCount();
const WindowKernel& builtWindowKernel(int index);

// The windows ending at first .. last (inclusive) of a series, at most windowChunk at a time:
// groups(start, slot, count) evaluates `count` whole groups of `lanes` windows, the first
// starting at `start`, into slots slot, slot + 1, ...; one(start, slot) a window on its own;
// then finish(end, slot) takes each window's results in order. Windows beyond the last whole
// group are evaluated as one more group, the last `lanes` windows of the pass, which gives the
// windows it evaluates again the bits they have; only a pass of fewer than `lanes` windows (a
// series with so few) goes one window at a time. The passes are cut so that the last one holds
// at least `lanes` windows where the series does.
template <class Groups, class One, class Finish>
inline void forEachWindowChunk(std::int32_t first, std::int32_t last, std::int32_t window,
                               std::int32_t lanes, Groups&& groups, One&& one, Finish&& finish) {
  for (std::int32_t chunkEnd = first; chunkEnd <= last;) {
    std::int32_t count = last - chunkEnd + 1;
    if (count > windowChunk) {
      count = count - windowChunk < lanes ? windowChunk - lanes : windowChunk;
    }
    const std::int32_t start = chunkEnd - window + 1;
    const std::int32_t whole = count / lanes;
    if (whole > 0) {
      groups(start, 0, whole);
      if (whole * lanes < count) groups(start + count - lanes, count - lanes, 1);
    } else {
      for (std::int32_t slot = 0; slot < count; ++slot) one(start + slot, slot);
    }
    for (std::int32_t slot = 0; slot < count; ++slot) finish(chunkEnd + slot, slot);
    chunkEnd += count;
  }
}

}  // namespace quillane

#endif  // QUILLANE_BANDS_WINDOW_KERNELS_H
