#ifndef QUILLANE_CONTRACT_BANDS_CONTRACT_H
#define QUILLANE_CONTRACT_BANDS_CONTRACT_H

#include <cstdint>
#include <optional>
#include <vector>

#include "contract/verdict.h"

namespace quillane::contract {

// Band pairs at each factor around a centre line as long as the series.
struct BandsRequest {
  std::int64_t valueCount = 0;
  std::int64_t centreCount = 0;
  std::vector<double> factors;
};

// Refuses, in this order: more values than 32 bits can count (0 is allowed: empty bands); a
// centre line of another length; then as refusalOfFactors.
std::optional<Refusal> refusalOf(const BandsRequest& request);

// Refuses a count of factors other than 2 or 3, and then the first factor that is not a finite
// number greater than 0: every factor asks for a band, and the library leaves the pair of a
// factor of 0 or less (or NaN) unwritten, while an infinite factor puts the band at infinity
// (NaN where the series equals its centre).
std::optional<Refusal> refusalOfFactors(const std::vector<double>& factors);

}  // namespace quillane::contract

#endif  // QUILLANE_CONTRACT_BANDS_CONTRACT_H
