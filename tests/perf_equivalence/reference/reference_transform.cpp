/*
 * Transforms interleaved real and imaginary pairs in place: bit-reversal reordering first, then
 * butterfly stages with span doubling from 2 to count, which must be a power of two.
 */
#include <cstdint>
#include <utility>

#include "harmonic/fourier_transform.h"
#include "reference/reference_routines.h"

namespace quillane::reference {

void transformComplex(double* z, std::int64_t count) {
  for (std::int64_t i = 0, reversed = 0; i < count; ++i) {
    // Swapping only when i is the smaller index keeps a pair from being swapped back.
    if (i < reversed) {
      std::swap(z[2 * i], z[2 * reversed]);
      std::swap(z[2 * i + 1], z[2 * reversed + 1]);
    }
    // Adds one with the carry running downwards from the top bit: for count 8, reversed goes 0, 4,
    // 2, 6, 1.
    std::int64_t bit = count >> 1;
    for (; bit > 0 && (reversed & bit) != 0; bit >>= 1) reversed ^= bit;
    reversed |= bit;
  }
  for (std::int64_t span = 2; span <= count; span *= 2) {
    const UnitRoot root = unitRootOf(span);
    const double ur = root.cosine, ui = -root.sine;
    for (std::int64_t block = 0; block < count; block += span) {
      double wr = 1.0, wi = 0.0;
      for (std::int64_t j = 0; j < span / 2; ++j) {
        double* low = z + 2 * (block + j);
        double* high = z + 2 * (block + j + span / 2);
        const double tr = wr * high[0] - wi * high[1];
        const double ti = wr * high[1] + wi * high[0];
        const double lr = low[0], li = low[1];
        low[0] = lr + tr;
        low[1] = li + ti;
        high[0] = lr - tr;
        high[1] = li - ti;
        // Held in a temporary because the wi update still needs the old wr.
        const double nextR = wr * ur - wi * ui;
        wi = wr * ui + wi * ur;
        wr = nextR;
      }
    }
  }
}

}  // namespace quillane::reference
