// Adjacent trailing windows side by side: lane l of a vector holds the window that starts l
// values after lane 0's, so value k of every lane's window is one vector load at window
// start + k. Each lane does exactly the scalar operations of its own window, in the scalar
// order (vector additions, multiplications and divisions round every lane on its own, and
// nothing is contracted into fused multiply-add), so every lane's result is the scalar
// result to the bit, and a stream that evaluates one window at a time matches the batch.
#ifndef QUILLANE_BANDS_WINDOW_LANES_H
#define QUILLANE_BANDS_WINDOW_LANES_H

#include <cstdint>

#include "frame/c_math.h"

namespace quillane {

constexpr std::int32_t windowLanes = 2;  // one SSE2 vector, every x86-64 processor

typedef double WindowLanes __attribute__((vector_size(8 * windowLanes)));

// Loads value k of one window (double) or of windowLanes adjacent windows (WindowLanes).
inline double loadWindowValue(const double* at, double) { return *at; }
inline WindowLanes loadWindowValue(const double* at, WindowLanes) {
  WindowLanes v;
  __builtin_memcpy(&v, at, sizeof v);
  return v;
}

inline double laneSquareRoot(double x) { return squareRoot(x); }
inline WindowLanes laneSquareRoot(WindowLanes x) {
  for (std::int32_t l = 0; l < windowLanes; ++l) x[l] = squareRoot(x[l]);
  return x;
}

inline double laneAt(double x, std::int32_t) { return x; }
inline double laneAt(const WindowLanes& x, std::int32_t l) { return x[l]; }

// Calls evaluate(start, Values{}) for the windows of `window` values ending at
// first .. last (inclusive) of a series: windowLanes at a time with WindowLanes, the rest one
// at a time with double; `start` is the first window's first index.
template <class Evaluate>
inline void forEachWindowGroup(std::int32_t first, std::int32_t last, std::int32_t window,
                               Evaluate&& evaluate) {
  std::int32_t end = first;
  for (; end + windowLanes - 1 <= last; end += windowLanes) {
    evaluate(end - window + 1, end, WindowLanes{});
  }
  for (; end <= last; ++end) evaluate(end - window + 1, end, 0.0);
}

}  // namespace quillane

#endif  // QUILLANE_BANDS_WINDOW_LANES_H
