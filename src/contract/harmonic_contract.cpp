/*
 * Checks a request for a harmonic fit and, once it is accepted, warns of a tolerance that leaves
 * the iteration nothing to do.
 */
#include "contract/harmonic_contract.h"

#include "contract/rules.h"

namespace quillane::contract {

std::optional<Refusal> refusalOf(const HarmonicRequest& request) {
  if (auto refusal = atLeast(Argument::harmonics, request.harmonics, 0)) return refusal;
  if (auto refusal = finiteNonNegative(Argument::tolerance, request.tolerance)) return refusal;
  // With harmonics 0 an empty series passes; with 1 or more a single value is refused.
  const std::int64_t fewest = request.harmonics >= 1 ? 2 : 0;
  return atLeast(Argument::valueCount, request.valueCount, fewest);
}

Warnings warningsOf(const HarmonicRequest& request) {
  if (request.harmonics >= 1 && request.tolerance >= 2.0) {
    return {{WarningKind::noIteration, Argument::tolerance, {},
             "2 or more runs no iteration, so every harmonic has frequency 0"}};
  }
  return {};
}

}  // namespace quillane::contract
