// The deviation bands' exports: two or three band pairs around the caller's centre line.
#include <cstdint>

#include "quillane.h"

#include "bands/sigma_bands.h"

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
  // Pair 3 is written last at each index, so it wins where two enabled pairs share an array.
  quillane::writeBands<3>(valueCount, {factor1, factor2, factor3}, series, centre,
                          {upper1, upper2, upper3}, {lower1, lower2, lower3});
}

}  // extern "C"
