#ifndef QUILLANE_TREND_ONE_SIDED_TREND_H
#define QUILLANE_TREND_ONE_SIDED_TREND_H

#include <cstdint>

#include "trend/pentadiagonal_steps.h"

namespace quillane {

// The one-sided (expanding-sample) trend: trend[i] is the last value of the trend of
// series[0 .. i] with the block, bit for bit what solveHPF gives at index i for those i + 1
// values, for every i >= 1; trend[0] and trend[1] are series[0] and series[1] themselves, the
// trends of one and two values (they minimise the squared distance with no second difference
// to penalise). Reads every slot but 3.
// No working storage; valueCount <= 0 writes nothing. Each series[i] is read once, before
// trend[i] is written, so trend may be series itself (not an otherwise overlapping array).
void oneSidedTrend(const double* coefficientBlock, std::int32_t valueCount, const double* series,
                   double* trend);

// The streaming form: trend[i] for i >= 1 from series[i - 2] (earlier, read at i = 2 only),
// series[i - 1] (previous) and series[i] (current), `sweep` carrying the long system's state
// from the step before (zero before i = 1), bit for bit oneSidedTrend's value: the sample itself
// at i = 1, the three-value closed form at i = 2, the swept end from i = 3.
double oneSidedNextEnd(const double* coefficientBlock, ForwardSweep& sweep, double earlier,
                       double previous, double current, std::int32_t i);

// The same with observation weights (observation_weights.h), which the caller has checked
// (checkWeights: usable). trend[i] is the last value of the weighted trend of series[0 .. i]
// wherever the prefix holds two positive weights; where it holds one and that is weights[i],
// every minimiser passes through series[i] and trend[i] is series[i]; elsewhere (no positive
// weight yet, or the only one before i, where the slope is free) trend[i] is NaN. Reads slots
// 0, 2 and 4. trend may be series or weights itself.
void oneSidedWeightedTrend(const double* coefficientBlock, std::int32_t valueCount,
                           const double* series, const double* weights, double* trend);

}  // namespace quillane

#endif  // QUILLANE_TREND_ONE_SIDED_TREND_H
