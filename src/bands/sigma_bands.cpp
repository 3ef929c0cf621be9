// Deviation bands around a caller-supplied centre line:
//   sigma = sqrt(S / (N + 1)),  S = sum (series[i] - centre[i])^2 in ascending i,
//   upper_p[i] = centre[i] + factor_p sigma,  lower_p[i] = centre[i] - factor_p sigma.
// The divisor is N + 1, so sigma = rms sqrt(N / (N + 1)). A pair is enabled only when its
// factor is greater than 0 (NaN disables it); a disabled pair's arrays are never touched.
//
// Aliasing is part of the contract: every read for sigma precedes the first write, so an output
// may be the series; after that only centre[i] is read, afresh for every write, pair by pair in
// order and upper before lower, so an output that is the centre feeds the writes after it, and
// of two outputs on one array the later write wins.
#include "bands/sigma_bands.h"

#include "frame/c_math.h"

namespace quillane {

template <std::size_t Pairs>
void writeBands(std::int32_t n, const double (&factors)[Pairs], const double* series,
                const double* centre, double* const (&uppers)[Pairs],
                double* const (&lowers)[Pairs]) {
  if (n <= 0) {
    return;
  }
  double sum = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double d = series[i] - centre[i];
    sum = sum + d * d;
  }
  const double sigma = squareRoot(sum / (static_cast<double>(n) + 1.0));

  bool enabled[Pairs];
  double offsets[Pairs];
  for (std::size_t p = 0; p < Pairs; ++p) {
    enabled[p] = factors[p] > 0.0;
    offsets[p] = factors[p] * sigma;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    for (std::size_t p = 0; p < Pairs; ++p) {
      if (enabled[p]) {
        uppers[p][i] = centre[i] + offsets[p];
        lowers[p][i] = centre[i] - offsets[p];
      }
    }
  }
}

template void writeBands<2>(std::int32_t, const double (&)[2], const double*, const double*,
                           double* const (&)[2], double* const (&)[2]);
template void writeBands<3>(std::int32_t, const double (&)[3], const double*, const double*,
                           double* const (&)[3], double* const (&)[3]);

}  // namespace quillane
