// The command's only contact with the library: each analysis as one function over whole
// vectors. The arguments are expected to have passed the checks in requests.h; these
// functions add none of their own.
#ifndef QUILLANE_CLI_LIBRARY_CALLS_H
#define QUILLANE_CLI_LIBRARY_CALLS_H

#include <array>
#include <vector>

#include <quillane_toolkit.h>

#include "analysis.h"

namespace quillane::cli {

// The Hodrick-Prescott smoothing weight the library derives from a period.
double smoothingWeight(int period);

// HPFDLL over the whole series.
std::vector<double> trendOf(const std::vector<double>& series, int period);

// For each index e from window - 1 on, the last value of the trend of the window ending at e
// (a trend that uses no later value), computed with one block prepared for the period. The
// first window - 1 entries are NaN.
std::vector<double> rollingTrendOf(const std::vector<double>& series, int period, int window);

// The model of calculateQuillaneDll over the whole series, with what was found for each
// harmonic (the toolkit's quillane_harmonic_components).
struct HarmonicFit {
  std::vector<double> model;
  std::vector<quillane_harmonic_component> components;
};
HarmonicFit harmonicFitOf(const std::vector<double>& series, int harmonics, double tolerance);

// iRegrV1 over indices first .. first + span; NaN elsewhere, and everywhere when the normal
// equations are singular (the library then writes nothing).
std::vector<double> regressionOf(const std::vector<double>& series, int degree, int first, int span);

// Two or three band pairs (sigmaBands or sigma3Bands by the number of factors) over the rows
// first .. first + count - 1 of series and centre; NaN elsewhere.
std::vector<BandPair> bandsAround(const std::vector<double>& series,
                                  const std::vector<double>& centre,
                                  const std::vector<double>& factors, int first, int count);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_LIBRARY_CALLS_H
