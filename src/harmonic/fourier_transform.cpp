// Radix-2 decimation-in-time transform with recurrence twiddles (see the header for the order
// of operations). The recurrence's rounding error grows with the offset j, to about j ulps,
// which is far below what locating a periodogram peak needs.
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
  // The twiddles of a stage are the same in every block, so they are formed once, by the same
  // recurrence, a chunk of offsets at a time into a table on the stack (carrying the
  // recurrence from chunk to chunk gives each w_j the bits of the run along one block), and
  // every block's butterflies of those offsets then read them.
  constexpr std::int64_t chunk = 256;
  double twiddles[2 * chunk];
  for (std::int64_t span = 2; span <= count; span *= 2) {
    const UnitRoot root = unitRootOf(span);
    const double ur = root.cosine, ui = -root.sine;
    const std::int64_t half = span / 2;
    double wr = 1.0, wi = 0.0;
    for (std::int64_t first = 0; first < half; first += chunk) {
      const std::int64_t offsets = half - first < chunk ? half - first : chunk;
      for (std::int64_t t = 0; t < offsets; ++t) {
        twiddles[2 * t] = wr;
        twiddles[2 * t + 1] = wi;
        const double nextR = wr * ur - wi * ui;
        wi = wr * ui + wi * ur;
        wr = nextR;
      }
      for (std::int64_t block = 0; block < count; block += span) {
        double* low = z + 2 * (block + first);
        double* high = low + 2 * half;
        for (std::int64_t t = 0; t < offsets; ++t) {
          const double twr = twiddles[2 * t], twi = twiddles[2 * t + 1];
          const double hr = high[2 * t], hi = high[2 * t + 1];
          const double tr = twr * hr - twi * hi;
          const double ti = twr * hi + twi * hr;
          const double lr = low[2 * t], li = low[2 * t + 1];
          low[2 * t] = lr + tr;
          low[2 * t + 1] = li + ti;
          high[2 * t] = lr - tr;
          high[2 * t + 1] = li - ti;
        }
      }
    }
  }
}

}  // namespace quillane
