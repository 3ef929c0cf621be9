#ifndef QUILLANE_CONTRACT_TREND_CONTRACT_H
#define QUILLANE_CONTRACT_TREND_CONTRACT_H

#include <cstdint>
#include <optional>

#include "contract/verdict.h"

namespace quillane::contract {

// The trend of a whole series, or (window set) the trend of every window of that many values.
struct TrendRequest {
  std::int64_t valueCount = 0;
  std::int64_t period = 0;
  std::optional<std::int64_t> window;
  std::optional<double> lambda;  // the smoothing weight itself; set, the period is not used
};

// Refuses, in this order: the period as refusalOfPeriod, or the lambda as refusalOfWeight when
// one is given; fewer than 2 values, or more than 32 bits can count; a window below 2 or longer
// than the series.
std::optional<Refusal> refusalOf(const TrendRequest& request);

// Refuses a cut-off period below 2 (0 gives a NaN weight, 1 a weight near 2.8e62 and a NaN
// trend, a negative period only mirrors its magnitude) or beyond 32 bits.
std::optional<Refusal> refusalOfPeriod(std::int64_t period);

// Refuses a smoothing weight that is NaN, infinite or negative (0 is the identity: the trend is
// the series itself).
std::optional<Refusal> refusalOfWeight(double lambda);

// For an accepted request: where the measured trend keeps fewer than 8 significant digits, past
// the longest measured period, and once lambda reaches 2^53 (all about the period).
Warnings warningsOf(const TrendRequest& request);

// The same warnings for a smoothing weight given as lambda (finite, 0 or more): once lambda
// reaches 2^53, past the weight of the longest measured period, and where the digits
// interpolated in the logarithm of lambda fall below 8.
Warnings warningsOfWeight(double lambda);

}  // namespace quillane::contract

#endif  // QUILLANE_CONTRACT_TREND_CONTRACT_H
