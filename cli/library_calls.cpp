/*
 * Puts each library routine behind a function that allocates the result vectors, passes raw
 * pointers and counts to the routine, and returns the vectors by value. A trend takes two steps: a
 * coefficient block is built from a period or a smoothing weight, then passed with the series to
 * one of the trend functions. Toolkit statuses are turned into exceptions, so a refused call
 * returns no partly filled result. Band results pass through a common layout of one named upper
 * and lower pair per drawn factor. The functions share no mutable state.
 */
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

// The libraries count in int, so a series may hold at most INT_MAX values; the cast does not check
// this.
int countOf(const std::vector<double>& values) { return static_cast<int>(values.size()); }

// The exception type decides the exit status in main: InputError gives 1, UsageError 2 and
// std::bad_alloc 3. A status not listed here counts as a usage error.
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

// The weight is the first element of the block, so this returns the very number that trendOf uses
// for the same period.
double smoothingWeight(int period) { return blockForPeriod(period)[0]; }

std::vector<double> trendOf(const std::vector<double>& series, const CoefficientBlock& block) {
  std::vector<double> trend(series.size());
  HPFDLLnoLambda(0, countOf(series), 0, block.data(), series.data(), trend.data());
  return trend;
}

std::vector<double> rollingTrendOf(const std::vector<double>& series, const CoefficientBlock& block,
                                   int window, bool omit) {
  // Both routines take the same arguments, so the choice is made once, before the loop.
  const auto solve = omit ? quillane_hp_trend_rolling_omit : quillane_hp_trend_rolling;
  // The toolkit factorises one window once for all of them. Taken in stretches of window
  // ends (each stretch reads the window - 1 values before it as well), which gives the same
  // values, so that the progress bar can move between stretches.
  constexpr int endsPerStretch = 1 << 16;
  const int count = countOf(series);
  std::vector<double> rolling(series.size(), notDefined);
  std::vector<double> stretch;
  Progress progress("rolling trend");
  // With window 5 and 100000 values, the first stretch has ends 4 to 65539 and reads from 0; the
  // second has ends 65540 to 99999 and reads 34464 values from 65536. A window longer than the
  // series skips the loop and leaves every entry NaN.
  for (int firstEnd = window - 1; firstEnd < count; firstEnd += endsPerStretch) {
    const int lastEnd = std::min(count - 1, firstEnd + endsPerStretch - 1);
    const int begin = firstEnd - (window - 1);
    const int length = lastEnd - begin + 1;
    stretch.resize(static_cast<std::size_t>(length));
    succeedOrThrow(solve(block.data(), length, window, series.data() + begin, stretch.data()));
    // The first window - 1 results of a stretch belong to ends before firstEnd. They are skipped,
    // or they would land on the wrong rows; what remains is exactly lastEnd - firstEnd + 1 values.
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

// Only the length of series is passed on, so missing must hold one flag for each value of it.
std::vector<double> omittedTrendOf(const std::vector<double>& series,
                                   const std::vector<unsigned char>& missing,
                                   const CoefficientBlock& block, bool oneSided) {
  std::vector<double> trend(series.size());
  succeedOrThrow(contract::omittedTrend(block.data(), countOf(series), series.data(),
                                        missing.data(), oneSided, trend.data()));
  return trend;
}

HarmonicFit harmonicFitOf(const std::vector<double>& series, int harmonics, double tolerance) {
  // harmonics must not be negative: the cast to size_t would turn it into an enormous size.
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
  // The library takes span, first and degree in the reverse of this function's order. The fit
  // covers span + 1 values: first 10 and span 20 fill indices 10 to 30, so first + span must be
  // below the series length.
  iRegrV1(span, first, degree, series.data(), fitted.data());
  return fitted;
}

namespace {

// The drawn pairs of windowed bands written in blocks of `length` (pair p at p * length), as
// BandPairs numbered by the factor's place, placed at rows first .. first + length - 1.
std::vector<BandPair> drawnPairs(const std::vector<double>& factors, const std::vector<double>& upper,
                                 const std::vector<double>& lower, std::size_t rows,
                                 std::size_t first, std::size_t length) {
  std::vector<BandPair> pairs;
  for (std::size_t p = 0; p < factors.size(); ++p) {
    // Written as a negation so that a NaN factor is skipped too. Skipped factors still use up
    // their number: 2, 0, 3 gives upper1 and upper3.
    if (!(factors[p] > 0.0)) continue;
    const std::string number = std::to_string(p + 1);
    BandPair pair{factors[p], "upper" + number, "lower" + number,
                  std::vector<double>(rows, notDefined), std::vector<double>(rows, notDefined)};
    for (std::size_t i = 0; i < length; ++i) {
      // With length 100, row 5 of the second pair is read from index 105.
      pair.upper[first + i] = upper[p * length + i];
      pair.lower[first + i] = lower[p * length + i];
    }
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

}  // namespace

ChannelFit channelOf(const std::vector<double>& series, int window, int degree,
                     const std::vector<double>& factors) {
  const std::size_t n = series.size();
  const auto pairs = static_cast<std::int32_t>(factors.size());
  ChannelFit fit{std::vector<double>(n), {}};
  // lower takes its size from upper, which must therefore be declared first.
  std::vector<double> upper(n * factors.size()), lower(upper.size());
  succeedOrThrow(quillane_regression_channel(countOf(series), 1, window, degree, pairs,
                                             factors.data(), series.data(), fit.line.data(),
                                             nullptr, nullptr, upper.data(), lower.data()));
  fit.bands = drawnPairs(factors, upper, lower, n, 0, n);
  return fit;
}

std::vector<BandPair> rollingBandsAround(const std::vector<double>& series,
                                         const std::vector<double>& centre,
                                         const std::vector<double>& factors, int window, int first,
                                         int count) {
  const auto length = static_cast<std::size_t>(count);
  std::vector<double> upper(length * factors.size()), lower(upper.size());
  // Both inputs are shifted by first, so the routine's row 0 is row first of the series;
  // drawnPairs shifts the results back. first + count must not exceed the length of either vector.
  succeedOrThrow(quillane_bands_rolling(count, 1, window, static_cast<std::int32_t>(factors.size()),
                                        factors.data(), series.data() + first,
                                        centre.data() + first, nullptr, nullptr, upper.data(),
                                        lower.data()));
  return drawnPairs(factors, upper, lower, series.size(), static_cast<std::size_t>(first), length);
}

std::vector<BandPair> bandsAround(const std::vector<double>& series,
                                  const std::vector<double>& centre,
                                  const std::vector<double>& factors, int first, int count) {
  // Three pairs at most, those of a factor of 0 (or of no factor) drawn by no one: the routine
  // never touches their arrays.
  std::vector<BandPair> all;
  double given[3] = {0.0, 0.0, 0.0};
  for (std::size_t p = 0; p < 3; ++p) {
    const std::string number = std::to_string(p + 1);
    // Missing factors stay 0 and a factor past the third is not read.
    if (p < factors.size()) given[p] = factors[p];
    const std::size_t length = given[p] > 0.0 ? series.size() : 0;
    all.push_back({given[p], "upper" + number, "lower" + number,
                   std::vector<double>(length, notDefined), std::vector<double>(length, notDefined)});
  }
  const double* s = series.data() + first;
  const double* c = centre.data() + first;
  // An undrawn pair has empty vectors and is passed as null; a drawn one starts at row first, in
  // step with s and c, which leaves the rows outside the range NaN.
  auto at = [first](std::vector<double>& band) {
    return band.empty() ? nullptr : band.data() + first;
  };
  sigma3Bands(count, given[0], given[1], given[2], s, c, at(all[0].upper), at(all[0].lower),
              at(all[1].upper), at(all[1].lower), at(all[2].upper), at(all[2].lower));
  std::vector<BandPair> pairs;
  // Undrawn pairs are dropped only now, since the call needs all three places. Names keep their
  // place: factors 0 and 2 return just upper2 and lower2.
  for (BandPair& pair : all) {
    if (pair.factor > 0.0) pairs.push_back(std::move(pair));
  }
  return pairs;
}

}  // namespace quillane::cli
