/*
 * Runs the numeric analyses of the command: checks a request against the series, prints the
 * warnings that apply, calls the library and returns a result line with the rows on which it is
 * defined. A request that cannot work throws, missing cells are refused or, where the analysis
 * allows it, left out, and non-finite input is warned about but still computed. A trend, harmonic
 * or regression result can then serve as the centre line of computeBands or computeWindowedBands,
 * which read its first and count to know where the centre has values.
 */
#include "analyses.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iostream>

#include "cli_error.h"
#include "conditioning.h"
#include "contract/missing_values.h"
#include "display_text.h"
#include "harmonic_fit_call.h"
#include "harmonic_report.h"
#include "library_calls.h"
#include "number_format.h"
#include "quillane.h"

namespace quillane::cli {

namespace {

bool anyNonFinite(const std::vector<double>& values, int first, int count) {
  for (int i = first; i < first + count; ++i) {
    if (!std::isfinite(values[static_cast<std::size_t>(i)])) return true;
  }
  return false;
}

std::string describe(const MissingCell& cell) {
  return cell.marker.empty() ? std::string("an empty cell") : quotedName(cell.marker);
}

// Stops at the first missing cell of rows first .. first + count - 1.
void refuseMissing(const Series& series, std::size_t first, std::size_t count,
                   const std::string& needs, bool omitHelps, const char* instead = nullptr) {
  // With no missing cell in the range this returns without effect, so callers need no test of
  // their own. `needs` must end in its verb, as in "the trend needs", because " every value" is
  // appended to it.
  const MissingCell* cell = series.firstMissingIn(first, count);
  if (cell == nullptr) return;
  throw InputError(placeMessage(series.source, cell->line, cell->column,
                                "missing value (" + describe(*cell) + ") in column " +
                                    quotedName(series.name) + ": " + needs + " every value" +
                                    (omitHelps ? "; --missing omit leaves the missing values out"
                                               : "") +
                                    (instead != nullptr ? std::string("; ") + instead : "")));
}

std::string plural(std::size_t count, const std::string& word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// lambda 0 with a missing value between two present ones of the span (`where`: "the span of",
// "a window of") of the column.
[[noreturn]] void refuseBridge(const Series& series, const MissingCell& gap,
                               const std::string& where) {
  throw UsageError(placeMessage(
      series.source, gap.line, gap.column,
      "--lamb 0 --missing omit: missing value (" + describe(gap) + ") inside " + where +
          " column " + quotedName(series.name) + ": " +
          contract::reasonOf(contract::OmissionRefusal::cannotBridge)));
}

// The hosts' shared rules for leaving values out of a trend: two values present at least,
// and no gap inside the span for lambda 0 (the trend is then the series itself).
void refuseOmission(const Series& series, const std::vector<unsigned char>& missing,
                    double lambda) {
  // The span runs from the first present value to the last, so missing values at the ends of the
  // column are not gaps. For flags 1 0 0 1 0 1 it is rows 1 to 4, and row 3 is the gap that lambda
  // 0 cannot bridge.
  const contract::PresentSpan span = contract::presentSpanOf(missing.data(), missing.size());
  const auto refusal = contract::refusalOfOmission(lambda, span);
  if (!refusal) return;
  if (*refusal == contract::OmissionRefusal::tooFewPresent) {
    throw InputError(series.source + ": column " + quotedName(series.name) + " under --missing "
                     "omit: " + contract::reasonOf(*refusal));
  }
  refuseBridge(series, *series.firstMissingIn(span.first, span.last - span.first + 1),
               "the span of");
}

}  // namespace

void warn(const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) std::cerr << "quillane: warning: " << shownOnTerminal(warning) << '\n';
}

void note(const std::string& text) { std::cerr << "quillane: note: " << shownOnTerminal(text) << '\n'; }

std::string trendTitle(const TrendRequest& request) {
  const std::string kind = request.window     ? "Rolling Hodrick-Prescott trend (window " +
                                                    std::to_string(*request.window) + "), "
                           : request.oneSided ? "One-sided Hodrick-Prescott trend, "
                                              : "Hodrick-Prescott trend, ";
  return kind + (request.lambda ? "lambda " + formatShortest(*request.lambda)
                                : "period " + std::to_string(request.period));
}

// A column with missing cells takes the first branch, which throws or returns from inside, so the
// calls after it work on complete data. A rolling trend is defined from row window - 1, where the
// first full window ends: 100 values with window 20 give first 19 and count 81.
Computed computeTrend(const Series& series, const TrendRequest& request, MissingPolicy missing) {
  checkTrend(request, series.values.size());
  warn(trendWarnings(request, series.values.size()));
  const CoefficientBlock block =
      request.lambda ? blockForLambda(*request.lambda) : blockForPeriod(request.period);
  const int count = static_cast<int>(series.values.size());
  if (!series.missing.empty()) {
    if (missing == MissingPolicy::refuse) {
      refuseMissing(series, 0, series.values.size(),
                    request.window ? std::string("a rolling trend needs") : std::string("the trend needs"),
                    true);
    }
    std::vector<unsigned char> flags(series.values.size(), 0);
    for (const MissingCell& cell : series.missing) flags[cell.row] = 1;
    if (request.window) {
      const int window = *request.window;
      // A gap inside a window is refused for lambda 0 alone (block[0] is lambda, as in the
      // refuseOmission call below); other lambdas bridge it.
      if (const auto gap = contract::firstGapInsideAWindow(flags.data(), flags.size(),
                                                           static_cast<std::size_t>(window))) {
        if (block[0] == 0.0) refuseBridge(series, *series.firstMissingIn(*gap, 1), "a window of");
      }
      warn(nonFiniteWarnings(series, 0, series.values.size(),
                             "the trend of every window that holds it is NaN"));
      Computed rolling{{"rolling_trend", rollingTrendOf(series.values, block, window, true)},
                       window - 1, count - window + 1};
      note("--missing omit: " + plural(series.missing.size(), "missing value") + " of " +
           quotedName(series.name) + " left out; each window's trend bridges the gaps inside "
           "its span and is missing where the window ends on a missing value or holds fewer "
           "than two values");
      return rolling;
    }
    // Must come before the library call: it throws when fewer than two values are present, or when
    // lambda is 0 and a gap lies inside the span.
    refuseOmission(series, flags, block[0]);
    warn(nonFiniteWarnings(series, 0, series.values.size(), "every trend value is NaN"));
    Computed trend{{request.oneSided ? "one_sided_trend" : "trend",
                    omittedTrendOf(series.values, flags, block, request.oneSided)},
                   0, count};
    note("--missing omit: " + plural(series.missing.size(), "missing value") + " of " +
         quotedName(series.name) + " left out (weight 0); the trend bridges the gaps inside "
         "the column's span and is missing before its first and after its last value");
    return trend;
  }
  if (request.oneSided) {
    warn(nonFiniteWarnings(series, 0, series.values.size(),
                           "every one-sided trend value from it on is NaN"));
    return {{"one_sided_trend", oneSidedTrendOf(series.values, block)}, 0, count};
  }
  if (!request.window) {
    warn(nonFiniteWarnings(series, 0, series.values.size(), "every trend value is NaN"));
    return {{"trend", trendOf(series.values, block)}, 0, count};
  }
  const int window = *request.window;
  warn(nonFiniteWarnings(series, 0, series.values.size(),
                         "the trend of every window that holds it is NaN"));
  return {{"rolling_trend", rollingTrendOf(series.values, block, window, false)}, window - 1,
          count - window + 1};
}

Computed computeHarmonic(const Series& series, const HarmonicRequest& request,
                         std::vector<quillane_harmonic_component>* components,
                         MissingPolicy missing, std::vector<double>* forecast) {
  // The fit covers the last `rows` rows, beginning at `first`: 100 values with last 30 give first
  // 70. An iteration fit of the whole series without a horizon goes to harmonicFitOf and leaves
  // `forecast` untouched; the other requests go through harmonicForecastOf.
  const std::size_t rows = lastRows(request.last, series.values.size());
  const std::size_t first = series.values.size() - rows;
  checkHarmonic(request, rows);
  warn(harmonicWarnings(request, rows));
  const bool refined = request.method == "ml";
  const MissingCell* gap = series.firstMissingIn(first, rows);
  // True only when a cell is missing within the fitted rows, so --missing omit on complete rows
  // runs the ordinary method and prints no note.
  const bool omit = missing == MissingPolicy::omit && gap != nullptr;
  // Skipped only for ml with omission. The iteration method refuses a missing value even under
  // omit, and its message then points to ml.
  if (!omit || !refined) {
    refuseMissing(series, first, rows, "a harmonic model needs", refined,
                  refined ? nullptr : "--method ml --missing omit fits the present values only");
  }
  warn(nonFiniteWarnings(series, first, rows, "every model value is NaN"));
  const int count = static_cast<int>(series.values.size());
  if (!request.last && !refined && request.horizon == 0) {
    HarmonicFit fit = harmonicFitOf(series.values, request.harmonics, request.tolerance);
    // Component warnings are held back when the input was not finite, since that has been reported
    // already. The list is only tested for being empty, so its text has no use here.
    if (nonFiniteWarnings(series, 0, series.values.size(), "").empty()) {
      warn(componentWarnings(fit.components, series.values.size()));
    }
    if (components != nullptr) *components = fit.components;
    return {{"harmonic", std::move(fit.model)}, 0, count};
  }
  std::size_t absent = 0;
  for (const MissingCell& cell : series.missing) absent += cell.row >= first ? 1 : 0;
  // Three unknowns per harmonic and one more: 2 harmonics need 7 present values, so 10 rows with 4
  // missing are refused. Missing cells before the fitted rows are not counted in `absent`.
  const std::size_t needed = 3 * static_cast<std::size_t>(request.harmonics) + 1;
  if (omit && request.harmonics > 0 && rows - absent < needed) {
    throw InputError(series.source + ": column " + quotedName(series.name) + " has " +
                     plural(rows - absent, "present value") + ": " +
                     std::to_string(request.harmonics) + " harmonics need at least " +
                     std::to_string(needed));
  }
  // Cost guard for ml: rows times unknowns squared may not exceed 2^36. 100 harmonics make 301
  // unknowns, so 758484 rows pass and 758485 are refused. The product is taken in double so that
  // it cannot overflow an integer.
  const double unknowns = 3.0 * request.harmonics + 1.0;
  if (refined && static_cast<double>(rows) >= unknowns &&
      static_cast<double>(rows) * unknowns * unknowns > 68719476736.0) {  // 2^36
    throw UsageError("--method ml with " + std::to_string(request.harmonics) +
                     " harmonics over " + std::to_string(rows) +
                     " rows solves too large normal equations at every row (minutes per step); "
                     "ask for fewer harmonics or use --method iteration");
  }
  const std::vector<double> fitted(series.values.begin() + static_cast<std::ptrdiff_t>(first),
                                   series.values.end());
  const int method = omit      ? QUILLANE_HARMONIC_ML_PRESENT
                     : refined ? QUILLANE_HARMONIC_ML
                               : QUILLANE_HARMONIC_ITERATION;
  HarmonicForecast fit = harmonicForecastOf(fitted, request.harmonics, request.tolerance, method,
                                            request.horizon);
  if (omit) {
    note("--missing omit: " + plural(absent, "missing value") + " of " +
         quotedName(series.name) + " left out of the fit; the model is written at every row");
  } else if (nonFiniteWarnings(series, first, rows, "").empty()) {
    warn(componentWarnings(fit.components, rows));
  }
  if (components != nullptr) *components = fit.components;
  if (forecast != nullptr) *forecast = std::move(fit.forecast);
  // The model covers the fitted rows only. It is copied in at `first`, with NaN before it, to keep
  // one value per input row.
  std::vector<double> line(series.values.size(), std::nan(""));
  std::copy(fit.model.begin(), fit.model.end(), line.begin() + static_cast<std::ptrdiff_t>(first));
  return {{"harmonic", std::move(line)}, static_cast<int>(first), static_cast<int>(rows)};
}

namespace {

// A trailing window of `least` values or more, within the series; the rolling indicators read
// every value, so a missing one is refused.
void checkWindow(int window, int least, const Series& series, const std::string& what) {
  const auto count = static_cast<long>(series.values.size());
  if (window < least) {
    throw UsageError("--window " + std::to_string(window) + ": the window of " + what +
                     " must hold at least " + std::to_string(least) +
                     (least == 1 ? " value" : " values"));
  }
  if (window > count) {
    throw UsageError("--window " + std::to_string(window) + ": the series has only " +
                     std::to_string(count) + " values");
  }
  refuseMissing(series, 0, series.values.size(), what + " needs", false);
}

// The caller has made sure that the window is set. The degree is checked first because the least
// window follows from it: degree 2 needs 3 values. No factors are passed, since only the line is
// wanted here; computeWindowedBands calls channelOf again for the bands.
Computed computeChannel(const Series& series, const RegressRequest& request) {
  if (request.degree < 0 || request.degree > QUILLANE_MAX_DEGREE) {
    throw UsageError("--degree " + std::to_string(request.degree) +
                     ": the degree must be between 0 and " + std::to_string(QUILLANE_MAX_DEGREE));
  }
  const int window = *request.window;
  checkWindow(window, request.degree + 1, series, "a regression channel of degree " +
                                                      std::to_string(request.degree));
  warn(nonFiniteWarnings(series, 0, series.values.size(),
                         "the channel of every window that holds it is NaN"));
  return {{"channel", channelOf(series.values, window, request.degree, {}).line}, window - 1,
          static_cast<int>(series.values.size()) - window + 1};
}

}  // namespace

// With `channel`, the centre and the `window` argument are not used and only the factors are
// checked here, so computeRegression must have accepted the same request first. Without it, the
// window slides within the defined rows of the centre.
std::vector<BandPair> computeWindowedBands(const Series& series, const Computed& centre,
                                           const std::vector<double>& factors, int window,
                                           const RegressRequest* channel) {
  checkFactors(factors);
  if (channel != nullptr) {
    return channelOf(series.values, *channel->window, channel->degree, factors).bands;
  }
  checkWindow(window, 1, series, "rolling bands");
  // The centre may be shorter than the series: a rolling trend of window 60 over 100 values has
  // 41, so a band window of 50 passes checkWindow and is refused here.
  if (window > centre.count) {
    throw UsageError("--window " + std::to_string(window) + ": the centre line has only " +
                     std::to_string(centre.count) + " values");
  }
  if (anyNonFinite(centre.line.values, centre.first, centre.count)) {
    warn({"a centre value is not finite: the bands of every window that holds it are NaN"});
  }
  return rollingBandsAround(series.values, centre.line.values, factors, window, centre.first,
                            centre.count);
}

// The request is taken by value because checkRegress settles its span, and the caller's copy must
// stay as it was.
Computed computeRegression(const Series& series, RegressRequest request) {
  if (request.window) return computeChannel(series, request);
  checkRegress(request, series.values.size());
  warn(regressionWarnings(request, series.values.size()));
  const int span = *request.span;  // settled by checkRegress
  const auto first = static_cast<std::size_t>(request.first);
  // The span counts steps, not rows: first 10 and span 5 cover rows 10 to 15, six points. Missing
  // cells outside them do not matter.
  const auto points = static_cast<std::size_t>(span) + 1;
  refuseMissing(series, first, points, "the fitted segment needs", false);
  warn(nonFiniteWarnings(series, first, points, "every fitted value is NaN"));
  Computed fit{{"fitted", regressionOf(series.values, request.degree, request.first, span)},
               request.first, span + 1};
  // A non-finite fit from finite input leaves the normal equations as the cause; for non-finite
  // input the warning above has already given the reason.
  if (anyNonFinite(fit.line.values, fit.first, fit.count) &&
      nonFiniteWarnings(series, first, points, "").empty()) {
    warn({"the normal equations are singular or degenerate: the fit is NaN or was not written"});
  }
  return fit;
}

std::vector<BandPair> computeBands(const Series& series, const Computed& given,
                                   const std::vector<double>& factors, MissingPolicy missing,
                                   const Series* centreColumn) {
  checkFactors(factors);
  Computed centre = given;
  if (centreColumn != nullptr) {
    // A column written by this command holds its result over a segment, missing elsewhere
    // (a regression): the bands follow that segment.
    const std::vector<double>& values = centre.line.values;
    // Trims missing cells from both ends: of 10 rows with 0, 1 and 9 missing, rows 2 to 8 remain,
    // count 7. Gaps in between are dealt with below. The indices are signed so that `last` can be
    // -1 for a column without rows, which then ends in the error.
    int first = 0, last = static_cast<int>(values.size()) - 1;
    while (first <= last && centreColumn->firstMissingIn(static_cast<std::size_t>(first), 1)) ++first;
    while (last >= first && centreColumn->firstMissingIn(static_cast<std::size_t>(last), 1)) --last;
    if (first > last) {
      throw InputError(series.source + ": column " + quotedName(centreColumn->name) +
                       " has no values: there is no centre line");
    }
    centre.first = first;
    centre.count = last - first + 1;
  }
  const auto first = static_cast<std::size_t>(centre.first);
  const auto count = static_cast<std::size_t>(centre.count);
  // Rows where both the series and the centre column have a value, in ascending order; the gap
  // search and the spreading back rely on that order.
  std::vector<std::size_t> present;
  for (std::size_t row = first; row < first + count; ++row) {
    if (!series.firstMissingIn(row, 1) && !(centreColumn && centreColumn->firstMissingIn(row, 1))) {
      present.push_back(row);
    }
  }
  // The scan stops at the first row that `present` skips: with first 2 and present rows 2, 3, 5 it
  // stops at 4. The size test guarantees such a row, so the scan ends inside the range.
  if (present.size() < count && missing == MissingPolicy::refuse) {
    // The first row with a gap, in whichever of the two columns it is.
    std::size_t gap = first;
    while (gap - first < present.size() && present[gap - first] == gap) ++gap;
    // Throws if the series lacks this row; otherwise the gap is in the centre column and the next
    // call throws.
    refuseMissing(series, gap, 1, "the bands need", true);
    if (centreColumn != nullptr) refuseMissing(*centreColumn, gap, 1, "the bands need", true);
  }
  if (present.size() < 2) throw InputError(series.source + ": fewer than two rows for the bands");
  if (anyNonFinite(centre.line.values, centre.first, centre.count) ||
      anyNonFinite(series.values, centre.first, centre.count)) {
    // The scan above covers left-out rows too, so once rows are left out a hit would not prove
    // that a value in use is not finite.
    if (present.size() == count) {
      warn({"a series or centre value is not finite: sigma and every band value are NaN"});
    }
  }
  if (present.size() == count) {
    return bandsAround(series.values, centre.line.values, factors, centre.first, centre.count);
  }
  // The present rows side by side: sigma is the root mean square over them alone.
  std::vector<double> values, centres;
  for (std::size_t row : present) {
    values.push_back(series.values[row]);
    centres.push_back(centre.line.values[row]);
  }
  std::vector<BandPair> packed =
      bandsAround(values, centres, factors, 0, static_cast<int>(present.size()));
  note("--missing omit: " + plural(count - present.size(), "row") +
       " with a missing value left out of the bands (sigma over the " +
       std::to_string(present.size()) + " others)");
  // Entry k belongs to row present[k]: with rows 2, 3, 5 present, entry 2 lands in row 5 and row 4
  // stays NaN.
  for (BandPair& pair : packed) {
    std::vector<double> upper(series.values.size(), std::nan("")), lower(upper);
    for (std::size_t k = 0; k < present.size(); ++k) {
      upper[present[k]] = pair.upper[k];
      lower[present[k]] = pair.lower[k];
    }
    pair.upper = std::move(upper);
    pair.lower = std::move(lower);
  }
  return packed;
}

}  // namespace quillane::cli
