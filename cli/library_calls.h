// The command's only contact with the libraries: each analysis as one function over whole
// vectors. The arguments are expected to have passed the checks in requests.h; these
// functions add none of their own. A toolkit status other than success becomes an exception
// (out of memory: std::bad_alloc).
#ifndef QUILLANE_CLI_LIBRARY_CALLS_H
#define QUILLANE_CLI_LIBRARY_CALLS_H

#include <array>
#include <vector>

#include <quillane_toolkit.h>

#include "analysis.h"

namespace quillane::cli {

using CoefficientBlock = std::array<double, QUILLANE_HP_BLOCK_SIZE>;

// The block of prepareHPFDLL for a period, or of the toolkit for a smoothing weight.
CoefficientBlock blockForPeriod(int period);
CoefficientBlock blockForLambda(double lambda);

// The Hodrick-Prescott smoothing weight the library derives from a period.
double smoothingWeight(int period);

// The trend of the whole series with a prepared block (HPFDLL's result for a period's block).
std::vector<double> trendOf(const std::vector<double>& series, const CoefficientBlock& block);

// For each index e from window - 1 on, the last value of the trend of the window ending at e
// (a trend that uses no later value), computed with one block for all windows. The first
// window - 1 entries are NaN. omit: NaN in the series are missing values, left out as the
// toolkit's quillane_hp_trend_rolling_omit does (each window that holds one solved over its
// own span).
std::vector<double> rollingTrendOf(const std::vector<double>& series, const CoefficientBlock& block,
                                   int window, bool omit);

// For each index e, the last value of the trend of values 0 .. e.
std::vector<double> oneSidedTrendOf(const std::vector<double>& series, const CoefficientBlock& block);

// The trend with the values flagged in `missing` left out (never read), the hosts' shared
// omittedTrend: gaps inside the span from the first to the last present value bridged by the
// smoothness term, NaN outside it. One-sided: each value from the values up to it (NaN
// where the value itself is missing).
std::vector<double> omittedTrendOf(const std::vector<double>& series,
                                   const std::vector<unsigned char>& missing,
                                   const CoefficientBlock& block, bool oneSided);

// The model of calculateQuillaneDll over the whole series, with what was found for each
// harmonic (the toolkit's quillane_harmonic_components).
struct HarmonicFit {
  std::vector<double> model;
  std::vector<quillane_harmonic_component> components;
};
HarmonicFit harmonicFitOf(const std::vector<double>& series, int harmonics, double tolerance);

// iRegrV1 over indices first .. first + span; NaN elsewhere, and everywhere when the normal
// equations are singular (the library then writes nothing).
// The regression channel of each trailing window (the toolkit's quillane_regression_channel):
// the fitted last values, and a band pair per factor above 0 from the residual sigma.
struct ChannelFit {
  std::vector<double> line;
  std::vector<BandPair> bands;
};
ChannelFit channelOf(const std::vector<double>& series, int window, int degree,
                     const std::vector<double>& factors);

// Band pairs per factor above 0 whose sigma is taken over the trailing window of `window`
// values of series[first .. first + count - 1] about the centre there (quillane_bands_rolling);
// NaN elsewhere.
std::vector<BandPair> rollingBandsAround(const std::vector<double>& series,
                                         const std::vector<double>& centre,
                                         const std::vector<double>& factors, int window, int first,
                                         int count);

std::vector<double> regressionOf(const std::vector<double>& series, int degree, int first, int span);

// Two or three band pairs (sigmaBands or sigma3Bands by the number of factors) over the rows
// first .. first + count - 1 of series and centre; NaN elsewhere.
std::vector<BandPair> bandsAround(const std::vector<double>& series,
                                  const std::vector<double>& centre,
                                  const std::vector<double>& factors, int first, int count);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_LIBRARY_CALLS_H
