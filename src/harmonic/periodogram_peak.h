// The largest value of a real sequence's periodogram on the grid of a power-of-two length.
#ifndef QUILLANE_HARMONIC_PERIODOGRAM_PEAK_H
#define QUILLANE_HARMONIC_PERIODOGRAM_PEAK_H

#include <cstdint>

namespace quillane {

struct PeriodogramPeak {
  std::int64_t bin;  // 1 .. length/2, or 0 when no bin holds a power above 0
  double power;      // 4 |X[bin]|^2 (see below); 0 with bin 0
};

// Overwrites `values` (x[0 .. length-1], length a power of two >= 2) and returns the bin
// k in 1 .. length/2 with the largest power, the lowest such bin on an exact tie; bins whose
// power is NaN or 0 are never chosen.
//
// The power of bin k is |2 X[k]|^2 with X[k] = sum_j x[j] exp(-2 pi i j k / length), formed
// from one complex transform of half the length (transformComplex) of z[j] = x[2j] + i x[2j+1]:
// with M = length/2, Z[M] = Z[0], the root W = unitRootOf(length) and W^k from W^0 = 1 by the
// same complex product as the transform's twiddles,
//   F = Z[k] + conj(Z[M-k]),  G = Z[k] - conj(Z[M-k]),  2 X[k] = F - i W^k G,
// that is, with W^k = wr + i wi,
//   re = Fr + (wr Gi + wi Gr),  im = Fi - (wr Gr - wi Gi),  power = re re + im im.
// Bins k and M-k are formed together from W^k for k = 1 .. M/2, the second with
// W^(M-k) = -conj(W^k) = -wr + i wi; bin M uses W^M = -1.
PeriodogramPeak periodogramPeak(double* values, std::int64_t length);

}  // namespace quillane

#endif  // QUILLANE_HARMONIC_PERIODOGRAM_PEAK_H
