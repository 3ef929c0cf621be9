// HpfCoefficients: the seven-slot block of the trend filter's smoothing weight and the entry
// values of its system matrix I + lambda K'K (K the second-difference matrix), for n >= 4 (the
// trends of up to three values take slot 0 alone, short_trends.h):
//
//   slot 0  lambda        second off-diagonal, rows 0 .. n-3
//   slot 1  1 + lambda    diagonal, rows 0 and n-1
//   slot 2  -2 lambda     first off-diagonal, rows 0 and n-2
//   slot 3  reserved      never written by fillHpfCoefficients, never read by solveHPF
//   slot 4  -4 lambda     first off-diagonal, rows 1 .. n-3
//   slot 5  1 + 5 lambda  diagonal, rows 1 and n-2
//   slot 6  1 + 6 lambda  diagonal, rows 2 .. n-3
#ifndef QUILLANE_TREND_HPF_COEFFICIENTS_H
#define QUILLANE_TREND_HPF_COEFFICIENTS_H

#include <cstdint>

namespace quillane {

struct HpfSlot {
  static constexpr int lambda = 0;
  static constexpr int edgeDiagonal = 1;
  static constexpr int edgeCoupling = 2;
  static constexpr int reserved = 3;
  static constexpr int innerCoupling = 4;
  static constexpr int nearEdgeDiagonal = 5;
  static constexpr int innerDiagonal = 6;
  static constexpr int count = 7;
};

// The smoothing weight of a cut-off period, 0.0625 / sin^4(pi / period).
double hpfLambda(std::int32_t period);

// Writes slots 0, 1, 2, 4, 5, 6 of `block` (in that order) from the smoothing weight.
void fillHpfCoefficientsFromLambda(double lambda, double* block);

// Writes slots 0, 1, 2, 4, 5, 6 of `block` (in that order) from the cut-off period: exactly
// fillHpfCoefficientsFromLambda(hpfLambda(period), block).
void fillHpfCoefficients(std::int32_t period, double* block);

}  // namespace quillane

#endif  // QUILLANE_TREND_HPF_COEFFICIENTS_H
