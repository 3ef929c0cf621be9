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
#include <cstddef>
#include <cstdint>

#include "quillane.h"

#include "frame/c_math.h"

namespace quillane {
namespace {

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

}  // namespace
}  // namespace quillane

extern "C" {

QUILLANE_API void QUILLANE_CALL sigmaBands(std::int32_t valueCount, double factor1,
                                           double factor2, const double* series,
                                           const double* centre, double* upper1, double* lower1,
                                           double* upper2, double* lower2) {
  quillane::writeBands<2>(valueCount, {factor1, factor2}, series, centre, {upper1, upper2},
                          {lower1, lower2});
}

QUILLANE_API void QUILLANE_CALL sigma3Bands(std::int32_t valueCount, double factor1,
                                            double factor2, double factor3, const double* series,
                                            const double* centre, double* upper1, double* lower1,
                                            double* upper2, double* lower2, double* upper3,
                                            double* lower3) {
  quillane::writeBands<3>(valueCount, {factor1, factor2, factor3}, series, centre,
                          {upper1, upper2, upper3}, {lower1, lower2, lower3});
}

}  // extern "C"
