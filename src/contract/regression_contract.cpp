/*
 * Checks a polynomial fit over a segment of a series and warns when the measured precision there
 * is low. refusalOf has to come first, since warningsOf passes the degree on as a table index.
 * Both resolve an absent span through spanOf, so they judge the same segment.
 */
#include "contract/regression_contract.h"

#include "quillane.h"

#include "contract/measured_digits.h"
#include "contract/rules.h"

namespace quillane::contract {

std::int64_t spanOf(const RegressionRequest& request) {
  // With 10 values and first index 3 the default is 6, which covers indices 3 to 9.
  return request.span ? *request.span : request.valueCount - 1 - request.firstIndex;
}

std::optional<Refusal> refusalOf(const RegressionRequest& request) {
  const std::int64_t last = request.valueCount - 1;
  if (auto refusal = atLeast(Argument::valueCount, request.valueCount, 1)) return refusal;
  if (auto refusal = between(Argument::degree, request.degree, 0, QUILLANE_MAX_DEGREE)) {
    return refusal;
  }
  if (auto refusal = between(Argument::firstIndex, request.firstIndex, 0, last)) return refusal;
  // Formed only once the first index is known to lie in the series, so a default span cannot be
  // negative.
  const std::int64_t span = spanOf(request);
  if (auto refusal = between(Argument::span, span, 0, last - request.firstIndex)) return refusal;
  // Degree 2 needs three points, so span 1 is refused with 2 given and 3 required.
  if (span < request.degree) {
    return Refusal{Argument::span, Rule::enoughPoints, span + 1, request.degree + 1};
  }
  return std::nullopt;
}

Warnings warningsOf(const RegressionRequest& request) {
  const std::int64_t lastIndex = request.firstIndex + spanOf(request);
  const double digits = regressionDigitsAt(request.degree, lastIndex);
  if (digits >= digitsWorthWarning) return {};
  return {{WarningKind::conditioning, Argument::degree,
           "up to index " + std::to_string(lastIndex),
           "the fit keeps only about " + digitsText(digits) +
               " significant digits (the abscissa is the raw index; a smaller degree or a "
               "segment nearer index 0 is better conditioned)"}};
}

}  // namespace quillane::contract
