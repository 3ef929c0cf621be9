// What the hosts' argument checks find in a request (the quillane command and the Python package
// share these rules): at most one refusal, for the first rule the request breaks in the order
// each check states, and for an accepted request the warnings that the library will answer it
// with few or no significant digits. A refusal carries the values a message needs; each host
// words it in its own terms (an error message, an exception) and sends a warning to its own
// channel (standard error, Python's warnings).
#ifndef QUILLANE_CONTRACT_VERDICT_H
#define QUILLANE_CONTRACT_VERDICT_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillane::contract {

// The argument a refusal or a warning is about; hosts name them their own way.
enum class Argument {
  valueCount,   // the number of values in the series
  centreCount,  // the number of values in the bands' centre line
  period,
  window,
  harmonics,
  tolerance,
  factorCount,  // how many band factors were given
  factor,       // one band factor; Refusal::position says which
  degree,
  firstIndex,
  span,
  lambda,       // a smoothing weight given in place of a period
};

enum class Rule {
  atLeast,            // an integer below `bound`, the least value accepted
  atMost,             // an integer above `bound`, the greatest value accepted
  finiteNonNegative,  // a real that is NaN, infinite or below 0
  finitePositive,     // a real that is NaN, infinite or not above 0
  oneToThree,         // a count outside 1 .. 3, or (given then 1 .. 3) none greater than 0
  sameAsValueCount,   // a count other than `bound`, the number of values in the series
  enoughPoints,       // `given` points, fewer than the `bound` coefficients of the degree
};

struct Refusal {
  Argument argument;
  Rule rule;
  std::int64_t given = 0;    // the integer argument as given (enoughPoints: the points)
  std::int64_t bound = 0;
  double givenReal = 0.0;    // the tolerance or factor as given
  std::size_t position = 0;  // factor: its place among the factors, from 0
};

enum class WarningKind {
  conditioning,  // the result keeps fewer than digitsWorthWarning significant digits
  noIteration,   // the request asks for no work: every harmonic has frequency 0
};

struct Warning {
  WarningKind kind;
  Argument argument;    // the argument a host echoes before the text
  std::string context;  // words that follow the echo ("up to index 299"); may be empty
  std::string text;     // what the result will be, in plain words, without the echo
};

using Warnings = std::vector<Warning>;

}  // namespace quillane::contract

#endif  // QUILLANE_CONTRACT_VERDICT_H
