// A small radix-2 discrete Fourier transform in plain double arithmetic, for locating the peak
// of a residual's periodogram. Every operation is an IEEE addition, subtraction, multiplication,
// division or square root, each rounded on its own, and the twiddle factors come from a fixed
// recurrence rather than from the C library's sine and cosine, so the transform gives the same
// bits on every platform.
#ifndef QUILLANE_HARMONIC_FOURIER_TRANSFORM_H
#define QUILLANE_HARMONIC_FOURIER_TRANSFORM_H

#include <cstdint>

namespace quillane {

// The unit root exp(-2 pi i / length) of a power-of-two length >= 2, by halving angles from
// exp(-i pi) = -1 and exp(-i pi / 2) = -i:
//   cos(theta / 2) = sqrt((1 + cos theta) * 0.5),  sin(theta / 2) = sin theta / (2 cos(theta / 2)).
struct UnitRoot {
  double cosine;
  double sine;  // the sine of the positive angle: the root is cosine - i sine
};
UnitRoot unitRootOf(std::int64_t length);

// In-place forward transform Z[k] = sum_j z[j] exp(-2 pi i j k / count) of `count` complex
// values stored as interleaved (real, imaginary) pairs; count is a power of two >= 1.
// Decimation in time: the bit-reversal permutation, then stages of span 2, 4, ..., count. In the
// stage of span s the butterfly of offset j (0 <= j < s/2) uses the twiddle w_j, with w_0 = 1
// and w_{j+1} = w_j * unitRootOf(s), the complex product formed as
//   (wr * ur - wi * ui, wr * ui + wi * ur)
// with the root written ur + i ui; the recurrence restarts at w_0 in every block.
void transformComplex(double* interleaved, std::int64_t count);

}  // namespace quillane

#endif  // QUILLANE_HARMONIC_FOURIER_TRANSFORM_H
