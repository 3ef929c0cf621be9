#ifndef QUILLANE_REGRESSION_POLYNOMIAL_REGRESSION_H
#define QUILLANE_REGRESSION_POLYNOMIAL_REGRESSION_H

#include <cstdint>

namespace quillane {

// The regression of iRegrV1, with the same contract: the least-squares polynomial of `degree`
// over series[firstIndex .. firstIndex + span], written over the same elements of fitted.
// Writes nothing for a degree outside 0 .. 8, a negative firstIndex, a last index past the
// 32-bit range (checked before any storage is obtained), or a singular system.
void fitPolynomial(std::int32_t span, std::int32_t firstIndex, std::int32_t degree,
                   const double* series, double* fitted);

}  // namespace quillane

#endif  // QUILLANE_REGRESSION_POLYNOMIAL_REGRESSION_H
