#ifndef QUILLANE_TREND_WEIGHTED_TREND_H
#define QUILLANE_TREND_WEIGHTED_TREND_H

#include <cstdint>

namespace quillane {

// Solves (W + lambda K'K) trend = W series (observation_weights.h) with the weights the caller
// has checked (checkWeights: usable), by the forward sweep and back substitution of solveHPF
// with per-row diagonals. Unit weights give solveHPF's bits for every block whose diagonal
// slots were formed from slots 0 and 4 as prepareHPFDLL forms them. Reads slots 0, 2, 4, every
// series and weight value before writing trend[0 .. valueCount-1] (so trend may be either
// input); series[i] is never used where weights[i] is 0. Working storage: three arrays of
// valueCount doubles, obtained first (std::bad_alloc, nothing written); valueCount < 2 writes
// nothing.
void weightedTrend(const double* coefficientBlock, std::int32_t valueCount, const double* series,
                   const double* weights, double* trend);

}  // namespace quillane

#endif  // QUILLANE_TREND_WEIGHTED_TREND_H
