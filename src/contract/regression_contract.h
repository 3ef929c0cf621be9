#ifndef QUILLANE_CONTRACT_REGRESSION_CONTRACT_H
#define QUILLANE_CONTRACT_REGRESSION_CONTRACT_H

#include <cstdint>
#include <optional>

#include "contract/verdict.h"

namespace quillane::contract {

// The polynomial of `degree` over the span + 1 values from firstIndex.
struct RegressionRequest {
  std::int64_t valueCount = 0;
  std::int64_t degree = 1;
  std::int64_t firstIndex = 0;
  std::optional<std::int64_t> span;  // absent: up to the last value
};

// The span of the request: as given, or up to the last value.
std::int64_t spanOf(const RegressionRequest& request);

// Refuses, in this order: no values, or more than 32 bits can count; a degree outside 0 to 8;
// a first index outside the series; a span below 0 or past the series end; fewer points
// (span + 1) than coefficients (degree + 1), for which the normal equations are singular or
// nearly so and rounding alone decides between no result, NaN and meaningless values.
std::optional<Refusal> refusalOf(const RegressionRequest& request);

// For an accepted request: where the measured fit keeps fewer than 8 significant digits, by
// the degree and the segment's last index (about the degree, "up to index <last>").
Warnings warningsOf(const RegressionRequest& request);

}  // namespace quillane::contract

#endif  // QUILLANE_CONTRACT_REGRESSION_CONTRACT_H
