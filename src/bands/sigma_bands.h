#ifndef QUILLANE_BANDS_SIGMA_BANDS_H
#define QUILLANE_BANDS_SIGMA_BANDS_H

#include <cstddef>
#include <cstdint>

namespace quillane {

// The band pairs of sigmaBands (Pairs = 2) and sigma3Bands (Pairs = 3), with their contract:
// pair p is enabled when factors[p] > 0 and then writes uppers[p] and lowers[p]; the arrays of
// a disabled pair are never touched. valueCount <= 0 touches nothing. Allocates nothing.
template <std::size_t Pairs>
void writeBands(std::int32_t valueCount, const double (&factors)[Pairs], const double* series,
                const double* centre, double* const (&uppers)[Pairs],
                double* const (&lowers)[Pairs]);

extern template void writeBands<2>(std::int32_t, const double (&)[2], const double*,
                                   const double*, double* const (&)[2], double* const (&)[2]);
extern template void writeBands<3>(std::int32_t, const double (&)[3], const double*,
                                   const double*, double* const (&)[3], double* const (&)[3]);

}  // namespace quillane

#endif  // QUILLANE_BANDS_SIGMA_BANDS_H
