/*
 * Checks a request for bands, lengths first and then the factors, and stops at the first broken
 * rule, so a caller gets one refusal at a time.
 */
#include "contract/bands_contract.h"

#include <cmath>

#include "contract/rules.h"

namespace quillane::contract {

std::optional<Refusal> refusalOf(const BandsRequest& request) {
  if (auto refusal = atLeast(Argument::valueCount, request.valueCount, 0)) return refusal;
  if (request.centreCount != request.valueCount) {
    return Refusal{Argument::centreCount, Rule::sameAsValueCount, request.centreCount,
                   request.valueCount};
  }
  return refusalOfFactors(request.factors);
}

std::optional<Refusal> refusalOfFactors(const std::vector<double>& factors) {
  const auto count = static_cast<std::int64_t>(factors.size());
  if (count < 1 || count > 3) return Refusal{Argument::factorCount, Rule::oneToThree, count};
  bool anyDrawn = false;
  for (std::size_t p = 0; p < factors.size(); ++p) {
    if (auto refusal = finiteNonNegative(Argument::factor, factors[p])) {
      // finiteNonNegative sees only the value, so the position is added here: (1, -2) is refused
      // at position 1.
      refusal->position = p;
      return refusal;
    }
    anyDrawn = anyDrawn || factors[p] > 0.0;
  }
  // (0, 0) passes the check of each factor and ends here, with 2 as the given count.
  if (!anyDrawn) return Refusal{Argument::factorCount, Rule::oneToThree, count};
  return std::nullopt;
}

}  // namespace quillane::contract
