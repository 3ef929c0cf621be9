// Trailing windows evaluated side by side: a group of lanes holds adjacent windows, lane l the
// window that starts l values after lane 0's, so value k of every lane's window is one load at
// window start + k. Each lane does exactly the scalar operations of its own window, in the
// scalar order (vector additions, multiplications and divisions round every lane on its own,
// and nothing is contracted into fused multiply-add), so every lane's result is the scalar
// result to the bit, and a stream that evaluates one window at a time (Values = double)
// matches the batch.
//
// The per-window functions are templates over Values: double here, a kernel's own group of
// vectors in the window kernels (window_kernel_body.h). They are always inlined, so that a
// kernel compiled for a wider instruction set keeps its copy inside its own internal
// functions and never stands in for the baseline's.
#ifndef QUILLANE_BANDS_WINDOW_LANES_H
#define QUILLANE_BANDS_WINDOW_LANES_H

#include <cstdint>

#if defined(__GNUC__) || defined(__clang__)
#define QUILLANE_WINDOW_INLINE inline __attribute__((always_inline))
#else
#define QUILLANE_WINDOW_INLINE inline
#endif

namespace quillane {

// Value k of one window (double); a kernel's group type brings its own overload.
inline double loadWindowValue(const double* at, double) { return *at; }

}  // namespace quillane

#endif  // QUILLANE_BANDS_WINDOW_LANES_H
