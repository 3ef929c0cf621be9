// The rules the checks are made of, each giving the refusal for a value that breaks it.
#ifndef QUILLANE_CONTRACT_RULES_H
#define QUILLANE_CONTRACT_RULES_H

#include <cmath>
#include <cstdint>
#include <optional>

#include "contract/verdict.h"

namespace quillane::contract {

// Every count, period, index and degree reaches the library as a 32-bit signed integer.
constexpr std::int64_t largestArgument = INT32_MAX;

inline std::optional<Refusal> between(Argument argument, std::int64_t given, std::int64_t least,
                                      std::int64_t greatest) {
  if (given < least) return Refusal{argument, Rule::atLeast, given, least};
  if (given > greatest) return Refusal{argument, Rule::atMost, given, greatest};
  return std::nullopt;
}

inline std::optional<Refusal> atLeast(Argument argument, std::int64_t given, std::int64_t least) {
  return between(argument, given, least, largestArgument);
}

// A real that must be a finite number, 0 or more (a NaN fails the comparison).
inline std::optional<Refusal> finiteNonNegative(Argument argument, double given) {
  if (given >= 0.0 && !std::isinf(given)) return std::nullopt;
  Refusal refusal{argument, Rule::finiteNonNegative};
  refusal.givenReal = given;
  return refusal;
}

}  // namespace quillane::contract

#endif  // QUILLANE_CONTRACT_RULES_H
