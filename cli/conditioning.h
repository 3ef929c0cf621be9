// Warnings, not errors, for requests inside the contract but past the measured limits of the
// library's conditioning (the hosts' shared warnings of src/contract, echoing the option), and
// for input that makes every result NaN.
#ifndef QUILLANE_CLI_CONDITIONING_H
#define QUILLANE_CLI_CONDITIONING_H

#include <string>
#include <vector>

#include "csv_table.h"
#include "requests.h"

namespace quillane::cli {

// For a request that has passed its check, on a series of `count` values.
std::vector<std::string> trendWarnings(const TrendRequest& request, std::size_t count);
std::vector<std::string> regressionWarnings(const RegressRequest& request, std::size_t count);
std::vector<std::string> harmonicWarnings(const HarmonicRequest& request, std::size_t count);

// A non-finite input value (not a missing cell) spreads to every value of the trend, the model or the bands; the
// warning names its line. Empty when every value in first .. first + count - 1 is finite.
std::vector<std::string> nonFiniteWarnings(const Series& series, std::size_t first,
                                           std::size_t count, const std::string& consequence);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_CONDITIONING_H
