#include "library_calls.h"

#include <limits>
#include <new>
#include <string>

#include <quillane.h>
#include <quillane_toolkit.h>

namespace quillane::cli {

namespace {

constexpr double notDefined = std::numeric_limits<double>::quiet_NaN();

int countOf(const std::vector<double>& values) { return static_cast<int>(values.size()); }

}  // namespace

double smoothingWeight(int period) {
  std::array<double, 7> block{};
  prepareHPFDLL(period, block.data());
  return block[0];
}

std::vector<double> trendOf(const std::vector<double>& series, int period) {
  std::vector<double> trend(series.size());
  HPFDLL(period, countOf(series), series.data(), trend.data());
  return trend;
}

std::vector<double> rollingTrendOf(const std::vector<double>& series, int period, int window) {
  std::array<double, 7> block{};
  prepareHPFDLL(period, block.data());
  std::vector<double> rolling(series.size(), notDefined);
  std::vector<double> windowTrend(static_cast<std::size_t>(window));
  for (int last = window - 1; last < countOf(series); ++last) {
    HPFDLLnoLambda(0, window, last - window + 1, block.data(), series.data(), windowTrend.data());
    rolling[static_cast<std::size_t>(last)] = windowTrend.back();
  }
  return rolling;
}

HarmonicFit harmonicFitOf(const std::vector<double>& series, int harmonics, double tolerance) {
  HarmonicFit fit{std::vector<double>(series.size()),
                  std::vector<quillane_harmonic_component>(static_cast<std::size_t>(harmonics))};
  const int status = quillane_harmonic_components(countOf(series), harmonics, tolerance,
                                                  series.data(), fit.model.data(),
                                                  fit.components.data());
  // The request has passed checkHarmonic, so only the storage can fail.
  if (status != QUILLANE_OK) throw std::bad_alloc();
  return fit;
}

std::vector<double> regressionOf(const std::vector<double>& series, int degree, int first, int span) {
  std::vector<double> fitted(series.size(), notDefined);
  iRegrV1(span, first, degree, series.data(), fitted.data());
  return fitted;
}

std::vector<BandPair> bandsAround(const std::vector<double>& series,
                                  const std::vector<double>& centre,
                                  const std::vector<double>& factors, int first, int count) {
  std::vector<BandPair> pairs;
  for (std::size_t p = 0; p < factors.size(); ++p) {
    const std::string number = std::to_string(p + 1);
    pairs.push_back({factors[p], "upper" + number, "lower" + number,
                     std::vector<double>(series.size(), notDefined),
                     std::vector<double>(series.size(), notDefined)});
  }
  const double* s = series.data() + first;
  const double* c = centre.data() + first;
  auto at = [first](std::vector<double>& band) { return band.data() + first; };
  if (pairs.size() == 3) {
    sigma3Bands(count, factors[0], factors[1], factors[2], s, c, at(pairs[0].upper),
                at(pairs[0].lower), at(pairs[1].upper), at(pairs[1].lower), at(pairs[2].upper),
                at(pairs[2].lower));
  } else {
    sigmaBands(count, factors[0], factors[1], s, c, at(pairs[0].upper), at(pairs[0].lower),
               at(pairs[1].upper), at(pairs[1].lower));
  }
  return pairs;
}

}  // namespace quillane::cli
