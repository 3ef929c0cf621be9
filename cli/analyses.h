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

// A result line and the rows on which it is defined (first .. first + count - 1).
struct Computed {
  ResultLine line;
  int first = 0;
  int count = 0;
};

Computed computeTrend(const Series& series, const TrendRequest& request);
// When `components` is given it receives what was found for each harmonic.
Computed computeHarmonic(const Series& series, const HarmonicRequest& request,
                         std::vector<quillane_harmonic_component>* components = nullptr);
Computed computeRegression(const Series& series, RegressRequest request);

// The band pairs around `centre` over its defined rows.
std::vector<BandPair> computeBands(const Series& series, const Computed& centre,
                                   const std::vector<double>& factors);

// Prints each warning to standard error as "quillane: warning: ...".
void warn(const std::vector<std::string>& warnings);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_ANALYSES_H
