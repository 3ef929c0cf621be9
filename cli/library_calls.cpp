#include "library_calls.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>

#include <quillane.h>
#include <quillane_toolkit.h>

#include "cli_error.h"
#include "contract/missing_values.h"
#include "progress.h"

namespace quillane::cli {

namespace {

constexpr double notDefined = std::numeric_limits<double>::quiet_NaN();

int countOf(const std::vector<double>& values) { return static_cast<int>(values.size()); }

void succeedOrThrow(int status) {
  switch (status) {
    case QUILLANE_OK: return;
    case QUILLANE_ERROR_NO_MEMORY: throw std::bad_alloc();
    // Refusals that the data cause (too few values present, weights the solve cannot resolve)
    // are input errors; any other is a request outside the contract.
    case QUILLANE_ERROR_TOO_FEW_WEIGHTS:
    case QUILLANE_ERROR_ILL_CONDITIONED: throw InputError(contract::statusMessage(status));
    default: throw UsageError(contract::statusMessage(status));
  }
}

}  // namespace

CoefficientBlock blockForPeriod(int period) {
  CoefficientBlock block{};
  prepareHPFDLL(period, block.data());
  return block;
}

CoefficientBlock blockForLambda(double lambda) {
  CoefficientBlock block{};
  succeedOrThrow(quillane_hp_block_from_lambda(lambda, block.data()));
  return block;
}

double smoothingWeight(int period) { return blockForPeriod(period)[0]; }

std::vector<double> trendOf(const std::vector<double>& series, const CoefficientBlock& block) {
  std::vector<double> trend(series.size());
  HPFDLLnoLambda(0, countOf(series), 0, block.data(), series.data(), trend.data());
  return trend;
}

std::vector<double> rollingTrendOf(const std::vector<double>& series, const CoefficientBlock& block,
                                   int window, bool omit) {
  const auto solve = omit ? quillane_hp_trend_rolling_omit : quillane_hp_trend_rolling;
  // The toolkit factorises one window once for all of them. Taken in stretches of window
  // ends (each stretch reads the window - 1 values before it as well), which gives the same
  // values, so that the progress bar can move between stretches.
  constexpr int endsPerStretch = 1 << 16;
  const int count = countOf(series);
  std::vector<double> rolling(series.size(), notDefined);
  std::vector<double> stretch;
  Progress progress("rolling trend");
  for (int firstEnd = window - 1; firstEnd < count; firstEnd += endsPerStretch) {
    const int lastEnd = std::min(count - 1, firstEnd + endsPerStretch - 1);
    const int begin = firstEnd - (window - 1);
    const int length = lastEnd - begin + 1;
    stretch.resize(static_cast<std::size_t>(length));
    succeedOrThrow(solve(block.data(), length, window, series.data() + begin, stretch.data()));
    std::copy(stretch.begin() + (window - 1), stretch.end(), rolling.begin() + firstEnd);
    progress.update(static_cast<double>(lastEnd + 1) / count);
  }
  return rolling;
}

std::vector<double> oneSidedTrendOf(const std::vector<double>& series, const CoefficientBlock& block) {
  std::vector<double> trend(series.size());
  succeedOrThrow(quillane_hp_trend_one_sided(block.data(), countOf(series), series.data(), trend.data()));
  return trend;
}

std::vector<double> omittedTrendOf(const std::vector<double>& series,
                                   const std::vector<unsigned char>& missing,
                                   const CoefficientBlock& block, bool oneSided) {
  std::vector<double> trend(series.size());
  succeedOrThrow(contract::omittedTrend(block.data(), countOf(series), series.data(),
                                        missing.data(), oneSided, trend.data()));
  return trend;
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
