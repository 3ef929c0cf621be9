// The normal equations of a least-squares polynomial over a segment of a series, the raw index
// x_j = j as abscissa, j = firstIndex .. firstIndex + span (span + 1 points), degree m:
//   powerSums[1]   = span + 1                    (the count, not a sum)
//   powerSums[k+1] = sum_j x_j^k,                k = 1 .. 2m
//   rhs[r]         = sum_j x_j^(r-1) y_j,        r = 1 .. m+1   (r = 1: the plain sum of y)
//   matrix[r][c]   = powerSums[r + c - 1],       r, c = 1 .. m+1
// Every sum runs from 0 in ascending j, and every power is formed afresh by square-and-multiply,
// so the bits are those of this order. Index 0 of every vector and row is never used.
// The caller keeps 0 <= degree <= 8, firstIndex >= 0 and firstIndex + span within 32 bits.
#ifndef QUILLANE_REGRESSION_NORMAL_EQUATIONS_H
#define QUILLANE_REGRESSION_NORMAL_EQUATIONS_H

#include <cstdint>

namespace quillane {

// The last index of the segment, in 64 bits so that it cannot overflow.
inline std::int64_t lastSegmentIndex(std::int32_t span, std::int32_t firstIndex) {
  return static_cast<std::int64_t>(firstIndex) + span;
}

// Fills powerSums[1 .. 2 degree + 1]; powerSums holds at least 2 degree + 2 doubles.
void sumIndexPowers(std::int32_t span, std::int32_t firstIndex, std::int32_t degree,
                    double* powerSums);

// Fills rightHandSide[1 .. degree + 1] from series[firstIndex .. firstIndex + span].
void sumWeightedSeries(std::int32_t span, std::int32_t firstIndex, std::int32_t degree,
                       const double* series, double* rightHandSide);

// Fills matrix[r][c] for r, c = 1 .. degree + 1 from powerSums (both triangles).
void fillNormalMatrix(std::int32_t degree, const double* powerSums, double* const* matrix);

}  // namespace quillane

#endif  // QUILLANE_REGRESSION_NORMAL_EQUATIONS_H
