#include "analyses.h"

#include <cmath>
#include <iostream>

#include "conditioning.h"
#include "harmonic_report.h"
#include "library_calls.h"

namespace quillane::cli {

namespace {

bool anyNonFinite(const std::vector<double>& values, int first, int count) {
  for (int i = first; i < first + count; ++i) {
    if (!std::isfinite(values[static_cast<std::size_t>(i)])) return true;
  }
  return false;
}

}  // namespace

void warn(const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) std::cerr << "quillane: warning: " << warning << '\n';
}

Computed computeTrend(const Series& series, const TrendRequest& request) {
  checkTrend(request, series.values.size());
  warn(trendWarnings(request, series.values.size()));
  const int count = static_cast<int>(series.values.size());
  if (!request.window) {
    warn(nonFiniteWarnings(series, 0, series.values.size(), "every trend value is NaN"));
    return {{"trend", trendOf(series.values, request.period)}, 0, count};
  }
  const int window = *request.window;
  warn(nonFiniteWarnings(series, 0, series.values.size(),
                         "the trend of every window that holds it is NaN"));
  return {{"rolling_trend", rollingTrendOf(series.values, request.period, window)}, window - 1,
          count - window + 1};
}

Computed computeHarmonic(const Series& series, const HarmonicRequest& request,
                         std::vector<quillane_harmonic_component>* components) {
  checkHarmonic(request, series.values.size());
  warn(harmonicWarnings(request, series.values.size()));
  warn(nonFiniteWarnings(series, 0, series.values.size(), "every model value is NaN"));
  const int count = static_cast<int>(series.values.size());
  HarmonicFit fit = harmonicFitOf(series.values, request.harmonics, request.tolerance);
  if (nonFiniteWarnings(series, 0, series.values.size(), "").empty()) {
    warn(componentWarnings(fit.components, series.values.size()));
  }
  if (components != nullptr) *components = fit.components;
  return {{"harmonic", std::move(fit.model)}, 0, count};
}

Computed computeRegression(const Series& series, RegressRequest request) {
  checkRegress(request, series.values.size());
  warn(regressionWarnings(request, series.values.size()));
  const int span = *request.span;  // settled by checkRegress
  const auto first = static_cast<std::size_t>(request.first);
  const auto points = static_cast<std::size_t>(span) + 1;
  warn(nonFiniteWarnings(series, first, points, "every fitted value is NaN"));
  Computed fit{{"fitted", regressionOf(series.values, request.degree, request.first, span)},
               request.first, span + 1};
  if (anyNonFinite(fit.line.values, fit.first, fit.count) &&
      nonFiniteWarnings(series, first, points, "").empty()) {
    warn({"the normal equations are singular or degenerate: the fit is NaN or was not written"});
  }
  return fit;
}

std::vector<BandPair> computeBands(const Series& series, const Computed& centre,
                                   const std::vector<double>& factors) {
  checkFactors(factors);
  if (anyNonFinite(centre.line.values, centre.first, centre.count) ||
      anyNonFinite(series.values, centre.first, centre.count)) {
    warn({"a series or centre value is not finite: sigma and every band value are NaN"});
  }
  return bandsAround(series.values, centre.line.values, factors, centre.first, centre.count);
}

}  // namespace quillane::cli
