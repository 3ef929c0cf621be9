// Warnings, not errors, for requests inside the contract but past the measured limits of the
// library's conditioning, and for input that makes every result NaN. The limits are the
// measurements of tools/conditioning (tabulated in docs/reference.md).
#ifndef QUILLANE_CLI_CONDITIONING_H
#define QUILLANE_CLI_CONDITIONING_H

#include <string>
#include <vector>

#include "csv_table.h"
#include "requests.h"

namespace quillane::cli {

// Fewer significant digits than this is worth a warning.
constexpr double digitsWorthWarning = 8.0;

std::vector<std::string> trendWarnings(const TrendRequest& request);
std::vector<std::string> regressionWarnings(const RegressRequest& request);
std::vector<std::string> harmonicWarnings(const HarmonicRequest& request);

// A non-finite input value (not a missing cell) spreads to every value of the trend, the model or the bands; the
// warning names its line. Empty when every value in first .. first + count - 1 is finite.
std::vector<std::string> nonFiniteWarnings(const Series& series, std::size_t first,
                                           std::size_t count, const std::string& consequence);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_CONDITIONING_H
