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

// Refuses a count of factors outside 1 to 3, then the first factor that is not a finite number,
// 0 or more, then factors none of which is greater than 0. A factor of 0 draws no pair (the
// library leaves a pair whose factor is not above 0 unwritten), so (2) and (2, 0) both ask for
// one pair; a negative factor is refused rather than read as 0, and an infinite one would put
// the band at infinity (NaN where the series equals its centre).
std::optional<Refusal> refusalOfFactors(const std::vector<double>& factors);

}  // namespace quillane::contract

#endif  // QUILLANE_CONTRACT_BANDS_CONTRACT_H
