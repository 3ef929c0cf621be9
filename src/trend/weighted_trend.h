#ifndef QUILLANE_TREND_WEIGHTED_TREND_H
#define QUILLANE_TREND_WEIGHTED_TREND_H

#include <cstdint>

#include "trend/banded_solve.h"
#include "trend/observation_weights.h"

namespace quillane {

// Solves (W + lambda K'K) trend = W series (observation_weights.h) by the forward sweep and
// back substitution of solveHPF with per-row diagonals, checking the weights during the sweep:
// trend[0 .. valueCount-1] is written only when the result is WeightCheck::usable. Unit weights
// give solveHPF's bits for every block whose diagonal slots were formed from slots 0 and 4 as
// prepareHPFDLL forms them. Reads slots 0, 2, 4, and every series and weight value before
// writing trend (so trend may overlap either input); series[i] is never used where weights[i]
// is 0. Working storage: three arrays of valueCount doubles (bandStorageDoubles), in
// `workspace` when given (the caller's, apart from every other array), otherwise one block
// obtained first (std::bad_alloc, nothing written). Two and three values take the closed forms
// of short_trends.h (reading slot 0 only); one value is too few positive weights, and
// valueCount < 1 gives
// tooFewPositive.
WeightCheck weightedTrend(const double* coefficientBlock, std::int32_t valueCount,
                          const double* series, const double* weights, double* trend,
                          double* workspace = nullptr);

// The same in bands of valueCount doubles each that the caller obtained; allocates nothing.
WeightCheck weightedTrendInBands(const double* coefficientBlock, std::int32_t valueCount,
                                 const double* series, const double* weights, double* trend,
                                 TrendBands bands);

}  // namespace quillane

#endif  // QUILLANE_TREND_WEIGHTED_TREND_H
