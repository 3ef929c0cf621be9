/*
 * Decides which texts count as missing values and fits a trend to a series with such values left
 * out. For the trend, presentSpanOf finds the stretch from the first to the last present value,
 * refusalOfOmission judges it, and the toolkit's weighted solver runs on that stretch alone. The
 * solver writes to a scratch buffer, so the caller's trend stays untouched until it has succeeded.
 */
#include "contract/missing_values.h"

#include <cctype>
#include <limits>
#include <new>

#include "quillane_toolkit.h"

namespace quillane::contract {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isPayload(char c) {
  // The cast is needed because std::isalnum is undefined for a negative char, which a byte outside
  // ASCII can be.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

}  // namespace

const std::vector<std::string>& defaultMissingMarkers() {
  // Built once, on the first call, so the returned reference outlives the call.
  static const std::vector<std::string> markers{"NA", "NaN", "nan", "null"};
  return markers;
}

std::string defaultMissingMarkerList() {
  std::string list;
  for (const std::string& marker : defaultMissingMarkers()) {
    list += (list.empty() ? "" : ",") + marker;
  }
  return list;
}

bool spellsNaN(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  // At most one sign is dropped: "--nan" keeps its second and fails the comparison below.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.size() < 3) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != "nan"[i]) return false;
  }
  text.remove_prefix(3);
  if (text.empty()) return true;
  // After "nan", "()" passes with an empty payload, while a lone "(" fails on its last character.
  if (text.front() != '(' || text.back() != ')') return false;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (!isPayload(text[i])) return false;
  }
  return true;
}

PresentSpan presentSpanOf(const unsigned char* missing, std::size_t count) {
  PresentSpan span;
  for (std::size_t i = 0; i < count; ++i) {
    if (missing[i]) continue;
    if (span.present == 0) span.first = i;
    span.last = i;
    ++span.present;
  }
  // First 2 and last 6 span five places; with four values present one place is missing, so the gap
  // is set.
  span.interiorGap = span.present > 0 && span.last - span.first + 1 > span.present;
  return span;
}

std::optional<OmissionRefusal> refusalOfOmission(double lambda, const PresentSpan& span) {
  if (span.present < 2) return OmissionRefusal::tooFewPresent;
  if (lambda == 0.0 && span.interiorGap) return OmissionRefusal::cannotBridge;
  return std::nullopt;
}

std::string reasonOf(OmissionRefusal refusal) {
  if (refusal == OmissionRefusal::tooFewPresent) {
    return "fewer than two values are present: there is no trend to draw through them";
  }
  return "lambda 0 cannot bridge missing values: the trend is then the series itself, "
         "undetermined where a value is missing";
}

std::optional<std::size_t> firstGapInsideAWindow(const unsigned char* missing, std::size_t count,
                                                 std::size_t window) {
  // A gap at i lies inside some window exactly when the present values nearest to it on
  // either side, p < i < q, fit in one window: q - p < window.
  std::optional<std::size_t> previous;
  for (std::size_t i = 0; i < count; ++i) {
    if (missing[i]) continue;
    // With present values at 3 and 6, a window of 4 holds both and 4 is returned; a window of 3
    // cannot hold both. A gap before the first present value is passed over, as previous is still
    // empty.
    if (previous && i - *previous > 1 && i - *previous < window) return *previous + 1;
    previous = i;
  }
  return std::nullopt;
}

std::string statusMessage(int status) {
  return std::string("the library refused the call: ") + quillane_status_text(status) +
         " (status " + std::to_string(status) + ")";
}

int omittedTrend(const double* coefficientBlock, std::int32_t count, const double* series,
                 const unsigned char* missing, bool oneSided, double* trend) {
  // The null test precedes the first read of missing, and the count test precedes the cast to
  // std::size_t, which would turn a negative count into a huge one.
  if (coefficientBlock == nullptr || series == nullptr || missing == nullptr ||
      trend == nullptr || count < 1) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  const PresentSpan span = presentSpanOf(missing, static_cast<std::size_t>(count));
  // Entry 0 of the block is lambda. Returning here also keeps a series with nothing present, whose
  // first and last are both 0, from being solved as a stretch of one value.
  if (const auto refusal = refusalOfOmission(coefficientBlock[0], span)) {
    return *refusal == OmissionRefusal::tooFewPresent ? QUILLANE_ERROR_TOO_FEW_WEIGHTS
                                                      : QUILLANE_ERROR_ARGUMENT;
  }
  const std::size_t length = span.last - span.first + 1;
  std::vector<double> weights, stretch;
  try {
    weights.resize(length);
    stretch.resize(length);
  } catch (const std::bad_alloc&) {
    // A failed allocation becomes a status instead of an exception, with trend still unwritten.
    return QUILLANE_ERROR_NO_MEMORY;
  }
  for (std::size_t i = 0; i < length; ++i) weights[i] = missing[span.first + i] ? 0.0 : 1.0;
  const auto solve = oneSided ? quillane_hp_trend_one_sided_weighted : quillane_hp_trend_weighted;
  const int status = solve(coefficientBlock, static_cast<std::int32_t>(length),
                           series + span.first, weights.data(), stretch.data());
  if (status != QUILLANE_OK) return status;
  const double missingValue = std::numeric_limits<double>::quiet_NaN();
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    // This is settled before stretch is indexed, since for i below span.first the unsigned
    // difference would wrap around. In the two-sided case an interior gap keeps the solver's
    // value, which is the bridge.
    const bool outside = i < span.first || i > span.last || (oneSided && missing[i]);
    trend[i] = outside ? missingValue : stretch[i - span.first];
  }
  return QUILLANE_OK;
}

}  // namespace quillane::contract
