/*
 * Turns the options of an analysis into the contract's request, lets the contract judge it, and
 * raises a refusal as a UsageError that quotes the command's option names. The trend, harmonic and
 * regression checks build their request with toContract(), while the factors go to the contract as
 * they are; refuse() then words what comes back. A few rules are tested here directly, such as a
 * window given together with --one-sided. checkRegress() alone changes the request it is given, so
 * first and span are settled only once it has returned.
 */
#include "requests.h"

#include <cstdint>

#include "cli_error.h"
#include "contract/bands_contract.h"
#include "contract/harmonic_contract.h"
#include "contract/regression_contract.h"
#include "contract/trend_contract.h"
#include "csv_table.h"
#include "number_format.h"
#include "quillane.h"

namespace quillane::cli {

namespace {

// Forms the plural by adding an "s" for every count but 1: "1 value", "0 values", "3 points".
std::string plural(std::int64_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// The command's wording of a refusal, naming the option as given.
[[noreturn]] void refuse(const contract::Refusal& refusal, const std::string& analysis,
                         std::size_t count, const std::string& windowOption = "--window") {
  using contract::Argument;
  using contract::Rule;
  // The whole-number view of the refusal; the cases for lambda, tolerance and a single factor
  // quote givenReal instead.
  const std::string given = std::to_string(refusal.given);
  const std::string bound = std::to_string(refusal.bound);
  switch (refusal.argument) {
    case Argument::valueCount:
      throw UsageError("the series has " + plural(refusal.given, "value") + "; " + analysis +
                       (refusal.rule == Rule::atLeast ? " needs at least " : " takes at most ") +
                       bound);
    case Argument::period:
      if (refusal.rule == Rule::atLeast) {
        throw UsageError("--period " + given + ": the cut-off period must be " + bound +
                         " samples or more");
      }
      throw UsageError("--period " + given + ": the cut-off period must be at most " + bound);
    case Argument::lambda:
      throw UsageError("--lamb " + formatShortest(refusal.givenReal) +
                       ": the smoothing weight must be a finite number, 0 or more");
    case Argument::window:
      if (refusal.rule == Rule::atLeast) {
        throw UsageError(windowOption + " " + given + ": a trend needs a window of at least " +
                         bound + " values");
      }
      throw UsageError(windowOption + " " + given + ": the series has only " + bound + " values");
    case Argument::harmonics:
      throw UsageError("--harmonics " + given + ": the number of harmonics must be " +
                       (refusal.rule == Rule::atLeast ? bound + " or more" : "at most " + bound));
    case Argument::tolerance:
      throw UsageError("--tolerance " + formatShortest(refusal.givenReal) +
                       ": the tolerance must be a finite number, 0 or more");
    case Argument::factorCount:
      // One to three factors is an acceptable count, so a refusal that carries such a count is
      // about their values: none of them is above 0.
      if (refusal.given >= 1 && refusal.given <= 3) {
        throw UsageError("--factors: no factor is greater than 0 (a factor of 0 draws no pair)");
      }
      throw UsageError("--factors takes one to three values, not " + given);
    case Argument::factor:
      throw UsageError("--factors " + formatShortest(refusal.givenReal) +
                       ": every factor must be a finite number, 0 or more (0 draws no pair)");
    case Argument::centreCount:
      throw UsageError("the centre line has " + plural(refusal.given, "value") +
                       ", the series " + bound);
    case Argument::degree:
      throw UsageError("--degree " + given + ": the degree must be between 0 and " +
                       std::to_string(QUILLANE_MAX_DEGREE));
    case Argument::firstIndex:
      throw UsageError("--first " + given + ": the first index must lie in the series, 0 to " +
                       std::to_string(static_cast<long>(count) - 1));
    // Every other case above throws, so only a span refusal goes on to the second switch, where
    // the wording depends on the rule. An argument added to the contract without a case here would
    // be worded as a span too.
    case Argument::span:
      break;
  }
  const long last = static_cast<long>(count) - 1;
  switch (refusal.rule) {
    case Rule::atLeast:
      throw UsageError("--span " + given + ": the span must be " + bound +
                       " or more (span + 1 points are fitted)");
    // Subtracting the remainder from the last index gives back --first: with 100 values and a
    // bound of 9, the last index is 99 and --first was 90.
    case Rule::atMost:  // the bound is what remains after --first
      throw UsageError("--span " + given + " from --first " + std::to_string(last - refusal.bound) +
                       " runs past the series end (last index " + std::to_string(last) + ")");
    // Here the refusal counts points and coefficients, each one more than the option the user
    // typed. A given of 2 and a bound of 3 read as --span 1 and --degree 2. This branch also
    // catches any other rule, which keeps the function from returning.
    default:
      throw UsageError("--span " + std::to_string(refusal.given - 1) + ": " +
                       plural(refusal.given, "point") + " cannot determine " +
                       plural(refusal.bound, "coefficient") + " (--degree " +
                       std::to_string(refusal.bound - 1) + " needs at least " +
                       plural(refusal.bound, "point") + ")");
  }
}

}  // namespace

void checkTrend(const TrendRequest& request, std::size_t count) {
  // Tested before the contract is asked, because oneSided is not part of what toContract() passes
  // on.
  if (request.window && request.oneSided) {
    throw UsageError(request.windowOption + " and --one-sided are two kinds of trend: give one "
                     "of them");
  }
  if (auto refusal = contract::refusalOf(toContract(request, count))) {
    refuse(*refusal, "a trend", count, request.windowOption);
  }
}

void checkHarmonic(const HarmonicRequest& request, std::size_t count) {
  if (auto refusal = contract::refusalOf(toContract(request, count))) {
    refuse(*refusal, "a harmonic model", count);
  }
  // Each sinusoid takes a frequency and two amplitudes: n values carry at most n / 2 of them
  // (the Python package's rule). Beyond that a count such as 2147483647 would only fail for
  // want of memory.
  if (count >= 2 && static_cast<std::size_t>(request.harmonics) > count / 2) {
    // The division rounds down, so 7 values carry at most 3 sinusoids. Series of 0 or 1 values
    // skip this test, since their limit would be 0 and the message would make no sense.
    throw UsageError("--harmonics " + std::to_string(request.harmonics) + ": a series of " +
                     std::to_string(count) + " values carries at most " +
                     std::to_string(count / 2) + " sinusoids");
  }
}

std::size_t lastRows(const std::optional<int>& last, std::size_t count) {
  if (!last) return count;
  // The test for less than 1 comes first, so that a negative number is not turned into a huge
  // unsigned one by the cast. An empty series refuses every N.
  if (*last < 1 || static_cast<std::size_t>(*last) > count) {
    throw UsageError("--last " + std::to_string(*last) + ": the series has " +
                     std::to_string(count) + " rows; give 1 to " + std::to_string(count));
  }
  return static_cast<std::size_t>(*last);
}

void checkRegress(RegressRequest& request, std::size_t count) {
  if (request.last) {
    const std::size_t rows = lastRows(request.last, count);
    // With --last 40 on 200 rows, first becomes 160 and span 39, as a span of 39 covers 40 points.
    // Both overwrite what the request held, and must be set before toContract() copies them.
    request.first = static_cast<int>(count - rows);
    request.span = static_cast<int>(rows) - 1;
  }
  const contract::RegressionRequest asked = toContract(request, count);
  if (auto refusal = contract::refusalOf(asked)) refuse(*refusal, "a regression", count);
  // Only an accepted request gets this far; the span is written back so that the caller finds a
  // value there even when none was given.
  request.span = static_cast<int>(contract::spanOf(asked));
}

// The count passed on is 0 because only the wording for --first and --span reads it.
void checkFactors(const std::vector<double>& factors) {
  if (auto refusal = contract::refusalOfFactors(factors)) refuse(*refusal, "bands", 0);
}

contract::TrendRequest toContract(const TrendRequest& request, std::size_t count) {
  // The values are matched to the contract's fields by position, so their order here has to follow
  // that struct. The period is passed even when lambda is set.
  contract::TrendRequest asked{static_cast<std::int64_t>(count), request.period, std::nullopt,
                               std::nullopt};
  if (request.window) asked.window = *request.window;
  asked.lambda = request.lambda;
  return asked;
}

contract::HarmonicRequest toContract(const HarmonicRequest& request, std::size_t count) {
  return {static_cast<std::int64_t>(count), request.harmonics, request.tolerance};
}

contract::RegressionRequest toContract(const RegressRequest& request, std::size_t count) {
  // The span stays empty when the user gave none, which leaves its default to the contract's
  // spanOf().
  contract::RegressionRequest asked{static_cast<std::int64_t>(count), request.degree,
                                    request.first, std::nullopt};
  if (request.span) asked.span = *request.span;
  return asked;
}

// All arguments feed one list, so "1" followed by "2,3" gives three factors, and the limit on
// their number applies to the total.
std::vector<double> readFactors(const std::vector<std::string>& arguments) {
  std::vector<double> factors;
  for (const std::string& argument : arguments) {
    std::size_t begin = 0;
    for (;;) {
      const std::size_t comma = argument.find(',', begin);
      // After a trailing comma begin equals the length of the argument, where substr() still works
      // and returns an empty string; that is how "1,2," reaches the refusal below.
      const std::string item =
          argument.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
      if (item.find_first_not_of(" \t") == std::string::npos) {
        throw UsageError("--factors " + argument +
                         ": an empty item; give one to three numbers separated by commas");
      }
      double factor = 0.0;
      if (readDouble(item, factor) != NumberText::number) {
        throw UsageError("--factors " + argument + ": \"" + item + "\" is not a number");
      }
      factors.push_back(factor);
      if (comma == std::string::npos) break;
      begin = comma + 1;
    }
  }
  checkFactors(factors);
  return factors;
}

}  // namespace quillane::cli
