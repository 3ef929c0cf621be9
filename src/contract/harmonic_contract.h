#ifndef QUILLANE_CONTRACT_HARMONIC_CONTRACT_H
#define QUILLANE_CONTRACT_HARMONIC_CONTRACT_H

#include <cstdint>
#include <optional>

#include "contract/verdict.h"

namespace quillane::contract {

struct HarmonicRequest {
  std::int64_t valueCount = 0;
  std::int64_t harmonics = 1;
  double tolerance = 1e-6;
};

// Refuses, in this order: fewer than 0 harmonics (0 is the mean alone) or more than 32 bits
// hold; a tolerance that is NaN (it would run no pass, as if the model had converged), infinite
// or negative (no pass can ever meet it: every harmonic runs all 5001 passes); fewer than 2
// values for one harmonic or more (the iteration reads the first two), or more than 32 bits can
// count.
std::optional<Refusal> refusalOf(const HarmonicRequest& request);

// For an accepted request with a harmonic to fit: a tolerance of 2 or more runs no pass.
Warnings warningsOf(const HarmonicRequest& request);

}  // namespace quillane::contract

#endif  // QUILLANE_CONTRACT_HARMONIC_CONTRACT_H
