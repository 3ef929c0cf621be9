// The argument checks of the Python bindings, with messages in Python's own terms.
#include "arguments.h"

#include <cmath>
#include <optional>
#include <string>

namespace py = pybind11;

namespace quillane::python {

namespace {

using contract::Argument;
using contract::Rule;

// Turns the contract's refusals and warnings into Python's exceptions and warnings. Each enforce
// overload first asks the contract for a refusal; raiseIf throws it as a ValueError worded by
// messageOf, which takes the argument's name from nameOf. Where a request can also warn, issue
// runs only after that check, so a refused request never warns. trendWarningTexts uses the same
// wording but returns the texts instead of issuing them. No state is kept between calls.
std::string nameOf(const contract::Refusal& refusal) {
  switch (refusal.argument) {
    case Argument::valueCount: return "x";
    case Argument::centreCount: return "centre";
    case Argument::period: return "period";
    case Argument::window: return "window";
    case Argument::harmonics: return "harmonics";
    case Argument::tolerance: return "tolerance";
    case Argument::factorCount: return "factors";
    case Argument::factor: return "factors[" + std::to_string(refusal.position) + "]";
    case Argument::degree: return "degree";
    case Argument::firstIndex: return "first";
    case Argument::span: return "span";
    case Argument::lambda: return "lamb";
  }
  return "argument";
}

// Formats through Python's own str, so 1e-9 reads "1e-09" where std::to_string would give
// "0.000000". It creates Python objects, so the interpreter lock must be held.
std::string shown(double value) { return std::string(py::str(py::float_(value))); }

std::string messageOf(const contract::Refusal& refusal) {
  const std::string name = nameOf(refusal);
  const std::string given = std::to_string(refusal.given);
  const std::string bound = std::to_string(refusal.bound);
  // A refusal about x itself speaks of its number of values; the other arguments are compared as
  // plain numbers.
  const bool series = refusal.argument == Argument::valueCount;
  switch (refusal.rule) {
    case Rule::atLeast:
      if (series) {
        return name + " must have at least " + bound + (refusal.bound == 1 ? " value" : " values") +
               ", got " + given;
      }
      return name + " must be at least " + bound + ", got " + given;
    case Rule::atMost:
      if (series) return name + " has " + given + " values; at most " + bound + " are supported";
      return name + " must be at most " + bound + ", got " + given;
    case Rule::finiteNonNegative:
      return name + " must be a finite number, 0 or more, got " + shown(refusal.givenReal);
    case Rule::finitePositive:
      // Infinity of either sign gets its own message, since +inf is greater than 0 and the text
      // below would be untrue of it. NaN falls through and reads "must be greater than 0, got
      // nan".
      if (std::isinf(refusal.givenReal)) {
        return name + " must be finite, got " + shown(refusal.givenReal);
      }
      return name + " must be greater than 0, got " + shown(refusal.givenReal);
    case Rule::oneToThree:
      // A count of 1 to 3 that was still refused means that no factor is above 0: two zeros give
      // "got 2 with none". Other counts get the message about the length.
      if (refusal.given >= 1 && refusal.given <= 3) {
        return name + " must hold a value greater than 0 (a factor of 0 draws no pair), got " +
               given + " with none";
      }
      return name + " must hold 1 to 3 values, got " + given;
    case Rule::sameAsValueCount:
      return name + " must have the same length as x (" + bound + "), got " + given;
    case Rule::enoughPoints:
      // The bound is the number of points needed, one more than the degree: a bound of 4 reads
      // "degree 3 needs at least 4 points".
      return "degree " + std::to_string(refusal.bound - 1) + " needs at least " + bound +
             " points, the segment has " + given;
  }
  return name + " is outside the contract";
}

// An empty optional means the request was accepted.
void raiseIf(const std::optional<contract::Refusal>& refusal) {
  if (refusal) throw py::value_error(messageOf(*refusal));
}

// Each warning as "<argument>=<value>[ <context>]: <text>", attributed to the first frame
// outside the package (quillane._warnings.warn), however many of its frames lie between.
void issue(const contract::Warnings& warnings, const std::string& echo) {
  const py::module_ module = py::module_::import("quillane._warnings");
  for (const contract::Warning& warning : warnings) {
    const py::object category = module.attr(
        warning.kind == contract::WarningKind::conditioning ? "ConditioningWarning"
                                                            : "QuillaneWarning");
    const std::string text =
        echo + (warning.context.empty() ? "" : " " + warning.context) + ": " + warning.text;
    // When a filter turns the warning into an error, this call throws and the remaining warnings
    // are not issued.
    module.attr("warn")(text, category);
  }
}

}  // namespace

std::int64_t lengthOf(const char* name, const Series& series) {
  // Checked before shape(0) is read, because a zero-dimensional array has no first extent.
  if (series.ndim() != 1) {
    throw py::value_error(std::string(name) + " must be one-dimensional, got " +
                          std::to_string(series.ndim()) + " dimensions");
  }
  return series.shape(0);
}

// Refuses only; the warnings about a period come from trendWarningTexts.
void enforcePeriod(std::int64_t period) { raiseIf(contract::refusalOfPeriod(period)); }

void enforceWeight(double lambda) { raiseIf(contract::refusalOfWeight(lambda)); }

void enforce(const contract::TrendRequest& request) {
  raiseIf(contract::refusalOf(request));
  issue(contract::warningsOf(request), "period=" + std::to_string(request.period));
}

void enforce(const contract::HarmonicRequest& request) {
  raiseIf(contract::refusalOf(request));
  issue(contract::warningsOf(request), "tolerance=" + shown(request.tolerance));
}

// Bands are only accepted or refused; no warning is issued for them.
void enforce(const contract::BandsRequest& request) { raiseIf(contract::refusalOf(request)); }

void enforce(const contract::RegressionRequest& request) {
  raiseIf(contract::refusalOf(request));
  issue(contract::warningsOf(request), "degree=" + std::to_string(request.degree));
}

void enforceSeries(std::int64_t length, std::optional<std::int64_t> window) {
  // Period 2 always passes: what remains is the refusal about the series and the window.
  raiseIf(contract::refusalOf(contract::TrendRequest{length, 2, window, std::nullopt}));
}

// The period wins when both are given, and lambda counts as 0 when neither is. A period of 7 gives
// texts starting "period=7", a lambda of 1600 texts starting "lamb=1600.0".
std::vector<std::string> trendWarningTexts(std::optional<std::int64_t> period,
                                           std::optional<double> lambda) {
  const contract::Warnings warnings =
      period ? contract::warningsOf(contract::TrendRequest{2, *period, std::nullopt, std::nullopt})
             : contract::warningsOfWeight(lambda.value_or(0.0));
  const std::string echo =
      period ? "period=" + std::to_string(*period) : "lamb=" + shown(lambda.value_or(0.0));
  std::vector<std::string> texts;
  for (const contract::Warning& warning : warnings) {
    texts.push_back(echo + (warning.context.empty() ? "" : " " + warning.context) + ": " +
                    warning.text);
  }
  return texts;
}

}  // namespace quillane::python
