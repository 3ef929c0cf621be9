// The options of each analysis and the checks that keep a request inside the library's
// contract: the rules are the hosts' shared ones (src/contract); a refused request raises
// UsageError, worded for the command, before any library call is made.
#ifndef QUILLANE_CLI_REQUESTS_H
#define QUILLANE_CLI_REQUESTS_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "contract/harmonic_contract.h"
#include "contract/regression_contract.h"
#include "contract/trend_contract.h"

namespace quillane::cli {

struct TrendRequest {
  int period = 0;                // the cut-off period; unused when lambda is given
  std::optional<double> lambda;  // the smoothing weight itself, in place of a period
  std::optional<int> window;     // absent: the trend of the whole series
  bool oneSided = false;         // each value from the values up to it only
  bool ravnUhlig = false;        // --lamb ravn-uhlig: lambda settled from the observations per year
  std::optional<double> perYear; // --per-year, for ravnUhlig
  std::string windowOption = "--window";  // how the command names the window
};

struct HarmonicRequest {
  int harmonics = 1;
  double tolerance = 1e-6;
  std::string method = "iteration";  // or "ml": the refined fit
  int horizon = 0;                   // rows to forecast past the last
  std::optional<int> last;           // fit the last N rows only
};

struct RegressRequest {
  int degree = 1;
  int first = 0;
  std::optional<int> span;  // absent: up to the last value
  std::optional<int> window;  // present: the regression channel of each trailing window
  std::optional<int> last;  // the last N values: --first and --span from it
};

// The rows --last N keeps of `count` (all without it); UsageError for N < 1 or beyond the rows.
std::size_t lastRows(const std::optional<int>& last, std::size_t count);

// Each check takes the number of values in the series.
void checkTrend(const TrendRequest& request, std::size_t count);
void checkHarmonic(const HarmonicRequest& request, std::size_t count);
// Also settles a defaulted span to the end of the series.
void checkRegress(RegressRequest& request, std::size_t count);
void checkFactors(const std::vector<double>& factors);

// The request as the shared checks take it, for a series of `count` values.
contract::TrendRequest toContract(const TrendRequest& request, std::size_t count);
contract::HarmonicRequest toContract(const HarmonicRequest& request, std::size_t count);
contract::RegressionRequest toContract(const RegressRequest& request, std::size_t count);

// The --factors arguments, each a comma-separated list of numbers, as the factors; an empty
// item ("1,,2", "1,2,") is refused rather than dropped. The result has passed checkFactors.
std::vector<double> readFactors(const std::vector<std::string>& arguments);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_REQUESTS_H
