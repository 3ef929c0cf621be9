#include "requests.h"

#include <cmath>

#include "cli_error.h"
#include "csv_table.h"
#include "number_format.h"

namespace quillane::cli {

namespace {

void checkAtLeastTwo(std::size_t count, const std::string& analysis) {
  if (count < 2) {
    throw UsageError("the series has " + std::to_string(count) + " value" +
                     (count == 1 ? "" : "s") + "; " + analysis + " needs at least 2");
  }
}

}  // namespace

void checkTrend(const TrendRequest& request, std::size_t count) {
  if (request.lambda) {
    if (!(*request.lambda >= 0.0) || std::isinf(*request.lambda)) {
      throw UsageError("--lamb " + formatShortest(*request.lambda) +
                       ": the smoothing weight must be a finite number, 0 or more");
    }
  } else if (request.period < 2) {
    throw UsageError("--period " + std::to_string(request.period) +
                     ": the cut-off period must be 2 samples or more");
  }
  if (request.window && request.oneSided) {
    throw UsageError("--window and --one-sided are two kinds of trend: give one of them");
  }
  if (!request.window) {
    checkAtLeastTwo(count, "a trend");
    return;
  }
  const int window = *request.window;
  if (window < 2) {
    throw UsageError("--window " + std::to_string(window) +
                     ": a trend needs a window of at least 2 values");
  }
  if (static_cast<std::size_t>(window) > count) {
    throw UsageError("--window " + std::to_string(window) + ": the series has only " +
                     std::to_string(count) + " values");
  }
}

void checkHarmonic(const HarmonicRequest& request, std::size_t count) {
  if (request.harmonics < 1) {
    throw UsageError("--harmonics " + std::to_string(request.harmonics) +
                     ": the model needs at least one harmonic");
  }
  if (!(request.tolerance >= 0.0) || std::isinf(request.tolerance)) {
    throw UsageError("--tolerance " + formatShortest(request.tolerance) +
                     ": the tolerance must be a finite number, 0 or more");
  }
  checkAtLeastTwo(count, "a harmonic model");
}

void checkRegress(RegressRequest& request, std::size_t count) {
  if (request.degree < 0 || request.degree > 8) {
    throw UsageError("--degree " + std::to_string(request.degree) +
                     ": the degree must be between 0 and 8");
  }
  const long last = static_cast<long>(count) - 1;
  if (request.first < 0 || request.first > last) {
    throw UsageError("--first " + std::to_string(request.first) +
                     ": the first index must lie in the series, 0 to " + std::to_string(last));
  }
  if (!request.span) request.span = static_cast<int>(last - request.first);
  const int span = *request.span;
  if (span < 0) {
    throw UsageError("--span " + std::to_string(span) +
                     ": the span must be 0 or more (span + 1 points are fitted)");
  }
  if (static_cast<long>(request.first) + span > last) {
    throw UsageError("--span " + std::to_string(span) + " from --first " +
                     std::to_string(request.first) + " runs past the series end (last index " +
                     std::to_string(last) + ")");
  }
}

void checkFactors(const std::vector<double>& factors) {
  if (factors.size() != 2 && factors.size() != 3) {
    throw UsageError("--factors takes two or three values, not " + std::to_string(factors.size()));
  }
  for (double factor : factors) {
    if (!(factor > 0.0) || std::isinf(factor)) {
      throw UsageError("--factors " + formatShortest(factor) +
                       ": every factor must be a finite number greater than 0");
    }
  }
}

std::vector<double> readFactors(const std::vector<std::string>& arguments) {
  std::vector<double> factors;
  for (const std::string& argument : arguments) {
    std::size_t begin = 0;
    for (;;) {
      const std::size_t comma = argument.find(',', begin);
      const std::string item =
          argument.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
      if (item.find_first_not_of(" \t") == std::string::npos) {
        throw UsageError("--factors " + argument +
                         ": an empty item; give two or three numbers separated by commas");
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
