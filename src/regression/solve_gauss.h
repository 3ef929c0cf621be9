#ifndef QUILLANE_REGRESSION_SOLVE_GAUSS_H
#define QUILLANE_REGRESSION_SOLVE_GAUSS_H

#include <cstdint>

namespace quillane {

// Rows and vectors of the regression's small systems: ten doubles indexed from 1 (index 0 is
// never used), so a system has at most nine equations.
constexpr std::int32_t gaussCapacity = 10;
constexpr std::int32_t maxGaussOrder = gaussCapacity - 1;

// Solves matrix x = rightHandSide for `order` unknowns (1 .. 9) by Gaussian elimination with
// partial row pivoting and back substitution. matrix is a table of row pointers; it and
// rightHandSide are overwritten (scratch afterwards). Returns false, leaving solution untouched,
// when a pivot column has no non-zero, non-NaN candidate, or when order is outside 1 .. 9;
// otherwise writes solution[1 .. order] and returns true. The last diagonal entry is not
// tested: a zero there yields infinities or NaN.
bool solveGauss(double* const* matrix, double* rightHandSide, double* solution,
                std::int32_t order);

}  // namespace quillane

#endif  // QUILLANE_REGRESSION_SOLVE_GAUSS_H
