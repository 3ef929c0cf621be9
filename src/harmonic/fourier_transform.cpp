// Radix-2 decimation-in-time transform with recurrence twiddles (see the header for the order
// of operations). The twiddle recurrence runs along each block so that the inner loop reads
// memory in order; its rounding error grows with the offset j, to about j ulps, which is far
// below what locating a periodogram peak needs.
#include "harmonic/fourier_transform.h"

#include "frame/c_math.h"

namespace quillane {

UnitRoot unitRootOf(std::int64_t length) {
  if (length <= 2) return {-1.0, 0.0};
  UnitRoot root{0.0, 1.0};  // angle pi/2: length 4
  for (std::int64_t span = 8; span <= length; span *= 2) {
    const double halfCosine = squareRoot((1.0 + root.cosine) * 0.5);
    root = {halfCosine, root.sine / (2.0 * halfCosine)};
  }
  return root;
}

namespace {

void permuteBitReversed(double* z, std::int64_t count) {
  std::int64_t reversed = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    if (i < reversed) {
      const double re = z[2 * i], im = z[2 * i + 1];
      z[2 * i] = z[2 * reversed];
      z[2 * i + 1] = z[2 * reversed + 1];
      z[2 * reversed] = re;
      z[2 * reversed + 1] = im;
    }
    std::int64_t bit = count >> 1;
    while (bit > 0 && (reversed & bit) != 0) {
      reversed ^= bit;
      bit >>= 1;
    }
    reversed |= bit;
  }
}

}  // namespace

void transformComplex(double* z, std::int64_t count) {
  permuteBitReversed(z, count);
  for (std::int64_t span = 2; span <= count; span *= 2) {
    const UnitRoot root = unitRootOf(span);
    const double ur = root.cosine, ui = -root.sine;
    const std::int64_t half = span / 2;
    for (std::int64_t block = 0; block < count; block += span) {
      double wr = 1.0, wi = 0.0;
      double* low = z + 2 * block;
      double* high = low + 2 * half;
      for (std::int64_t j = 0; j < half; ++j) {
        const double hr = high[2 * j], hi = high[2 * j + 1];
        const double tr = wr * hr - wi * hi;
        const double ti = wr * hi + wi * hr;
        const double lr = low[2 * j], li = low[2 * j + 1];
        low[2 * j] = lr + tr;
        low[2 * j + 1] = li + ti;
        high[2 * j] = lr - tr;
        high[2 * j + 1] = li - ti;
        const double nextR = wr * ur - wi * ui;
        wi = wr * ui + wi * ur;
        wr = nextR;
      }
    }
  }
}

}  // namespace quillane
