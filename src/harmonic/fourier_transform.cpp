// Radix-2 decimation-in-time transform with recurrence twiddles (see the header for the order
// of operations). The recurrence's rounding error grows with the offset j, to about j ulps,
// which is far below what locating a periodogram peak needs.
#include "harmonic/fourier_transform.h"

#include <cstring>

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

// Two doubles in one register where the target has one (GCC's and clang's vector extension;
// elsewhere two scalars): each lane's operation is the IEEE operation of that lane.
typedef double Pair __attribute__((vector_size(16)));

Pair loadPair(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void storePair(double* p, Pair v) { std::memcpy(p, &v, sizeof v); }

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
  // every block's butterflies of those offsets then read them. A butterfly works on (real,
  // imaginary) pairs: with h = (hr, hi) and its swap (hi, hr), the twiddle's product is
  //   h (wr, wr) + swap (-wi, wi) = (wr hr - wi hi, wr hi + wi hr),
  // the same products and sums (a - b is a + (-b), and the products commute), two lanes at
  // once; only a NaN's sign may come out otherwise.
  constexpr std::int64_t chunk = 256;
  Pair real[chunk], imaginary[chunk];
  for (std::int64_t span = 2; span <= count; span *= 2) {
    const UnitRoot root = unitRootOf(span);
    const double ur = root.cosine, ui = -root.sine;
    const std::int64_t half = span / 2;
    double wr = 1.0, wi = 0.0;
    for (std::int64_t first = 0; first < half; first += chunk) {
      const std::int64_t offsets = half - first < chunk ? half - first : chunk;
      for (std::int64_t t = 0; t < offsets; ++t) {
        real[t] = Pair{wr, wr};
        imaginary[t] = Pair{-wi, wi};
        const double nextR = wr * ur - wi * ui;
        wi = wr * ui + wi * ur;
        wr = nextR;
      }
      for (std::int64_t block = 0; block < count; block += span) {
        double* low = z + 2 * (block + first);
        double* high = low + 2 * half;
        for (std::int64_t t = 0; t < offsets; ++t) {
          const Pair h = loadPair(high + 2 * t);
          const Pair swapped{h[1], h[0]};
          const Pair product = h * real[t] + swapped * imaginary[t];
          const Pair l = loadPair(low + 2 * t);
          storePair(low + 2 * t, l + product);
          storePair(high + 2 * t, l - product);
        }
      }
    }
  }
}

}  // namespace quillane
