// Each analysis as the command runs it: check the request, print the warnings that apply,
// call the library, and name the result. Shared by the subcommands that compute it as their
// own result and by `bands`, which computes it as the centre line.
#ifndef QUILLANE_CLI_ANALYSES_H
#define QUILLANE_CLI_ANALYSES_H

#include <string>
#include <vector>

#include <quillane_toolkit.h>

#include "analysis.h"
#include "requests.h"

namespace quillane::cli {

// What to do with a missing cell where an analysis needs every value: stop with its place
// (refuse), or leave it out (omit): a trend bridges it with weight 0, bands leave out its row.
enum class MissingPolicy { refuse, omit };

// A result line and the rows on which it is defined (first .. first + count - 1).
struct Computed {
  ResultLine line;
  int first = 0;
  int count = 0;
};

Computed computeTrend(const Series& series, const TrendRequest& request, MissingPolicy missing);
// When `components` is given it receives what was found for each harmonic, and `forecast`
// the model at the request's horizon rows after the last. Fits the request's last rows only
// when it names them (NaN before them); `missing` omit needs the refined method.
Computed computeHarmonic(const Series& series, const HarmonicRequest& request,
                         std::vector<quillane_harmonic_component>* components = nullptr,
                         MissingPolicy missing = MissingPolicy::refuse,
                         std::vector<double>* forecast = nullptr);
Computed computeRegression(const Series& series, RegressRequest request);

// The chart's title for a trend request: "period 40", "lambda 1600", with its kind.
std::string trendTitle(const TrendRequest& request);

// The band pairs around `centre` over its defined rows. A centre read from a column
// (`centreColumn`) is defined from its first to its last present value.
std::vector<BandPair> computeBands(const Series& series, const Computed& centre,
                                   const std::vector<double>& factors, MissingPolicy missing,
                                   const Series* centreColumn);

// Band pairs whose sigma runs over the trailing window of `window` values about the centre
// over its defined rows (the whole series read: a missing value is refused); with `channel`
// (a regression request with a window), the regression channel's own bands from each window's
// residual sigma.
std::vector<BandPair> computeWindowedBands(const Series& series, const Computed& centre,
                                           const std::vector<double>& factors, int window,
                                           const RegressRequest* channel);

// Prints each warning to standard error as "quillane: warning: ...".
void warn(const std::vector<std::string>& warnings);
// Prints "quillane: note: ..." for what the command did on its own accord.
void note(const std::string& text);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_ANALYSES_H
