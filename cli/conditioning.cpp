/*
 * Collects warning lines for a request or a series and returns them without printing or stopping
 * anything. The request functions convert to the shared contract form, ask it for warnings and
 * prefix each with the option as typed.
 */
#include "conditioning.h"

#include <cmath>

#include "display_text.h"
#include "number_format.h"

namespace quillane::cli {

namespace {

// The command's form of a shared warning: the option as given, then the warning's own words.
std::vector<std::string> echoed(const contract::Warnings& warnings, const std::string& option) {
  std::vector<std::string> lines;
  for (const contract::Warning& warning : warnings) {
    // The context is joined with a space only when there is one: --degree 8: text, or --degree 8
    // context: text.
    lines.push_back(option + (warning.context.empty() ? "" : " " + warning.context) + ": " +
                    warning.text);
  }
  return lines;
}

}  // namespace

std::vector<std::string> trendWarnings(const TrendRequest& request, std::size_t count) {
  // A given weight takes the period's place, so the period's preset is not judged.
  if (request.lambda) {
    return echoed(contract::warningsOfWeight(*request.lambda),
                  "--lamb " + formatShortest(*request.lambda));
  }
  return echoed(contract::warningsOf(toContract(request, count)),
                "--period " + std::to_string(request.period));
}

std::vector<std::string> regressionWarnings(const RegressRequest& request, std::size_t count) {
  return echoed(contract::warningsOf(toContract(request, count)),
                "--degree " + std::to_string(request.degree));
}

std::vector<std::string> harmonicWarnings(const HarmonicRequest& request, std::size_t count) {
  return echoed(contract::warningsOf(toContract(request, count)),
                "--tolerance " + formatShortest(request.tolerance));
}

std::vector<std::string> nonFiniteWarnings(const Series& series, std::size_t first,
                                           std::size_t count, const std::string& consequence) {
  // The range is clipped to the series, and only the first offending value is reported.
  for (std::size_t i = first; i < first + count && i < series.values.size(); ++i) {
    // Values recorded as missing are passed over; an infinity is reported.
    if (!std::isfinite(series.values[i]) && series.firstMissingIn(i, 1) == nullptr) {
      return {"the value on line " + std::to_string(series.lineOf(i)) + " of " + quotedName(series.name) +
              " is not finite: " + consequence};
    }
  }
  return {};
}

}  // namespace quillane::cli
