// The shared test vectors of the Linux suites (tests/vectors), run as host cases: the same
// tables, called through whatever `Library` provides the seven routines. Only the vectors of
// exported routines take part; internal routines are out of a host's reach.
#ifndef QUILLANE_TESTS_WINDOWS_VECTOR_CASES_H
#define QUILLANE_TESTS_WINDOWS_VECTOR_CASES_H

#include <cmath>
#include <string>
#include <vector>

#include "host_cases.h"
#include "vectors/bands_vectors.h"
#include "vectors/harmonic_vectors.h"
#include "vectors/regression_vectors.h"

namespace quillane::windows_host {

template <class Library, class Visit>
void runVectorCases(const Library& lib, Visit&& visit) {
  namespace v = quillane::vectors;
  const double untouched = -0x1.badp+7;  // any recognisable value a routine never writes

  for (const v::BandsCase& c : v::bandsCases) {
    std::vector<double> out[6];
    for (auto& o : out) o.assign(v::maxBandValues, untouched);
    if (c.pairs == 2) {
      lib.sigmaBands(c.valueCount, c.factors[0], c.factors[1], c.series, c.centre, out[0].data(),
                     out[1].data(), out[2].data(), out[3].data());
    } else {
      lib.sigma3Bands(c.valueCount, c.factors[0], c.factors[1], c.factors[2], c.series, c.centre,
                      out[0].data(), out[1].data(), out[2].data(), out[3].data(), out[4].data(),
                      out[5].data());
    }
    CaseResult result{std::string("bands/") + c.name, true, {}, {}, 0.0};
    for (int p = 0; p < c.pairs; ++p) {
      for (std::int32_t i = 0; i < v::maxBandValues; ++i) {
        const bool written = c.enabled[p] && i < c.valueCount;
        result.values.push_back(out[2 * p][i]);
        result.expected.push_back(written ? c.upper[p][i] : untouched);
        result.values.push_back(out[2 * p + 1][i]);
        result.expected.push_back(written ? c.lower[p][i] : untouched);
      }
    }
    visit(result);
  }

  // Sine and cosine enter both the series and the model: stated digits only.
  for (const v::SinusoidWorkedCase& c : v::sinusoidWorkedCases) {
    std::vector<double> series(c.valueCount), model(c.valueCount, 0.0);
    for (std::int32_t k = 0; k < c.valueCount; ++k) {
      const double x = c.series.frequency * static_cast<double>(k);
      series[k] = (c.series.offset + c.series.cosAmplitude * std::cos(x)) +
                  c.series.sinAmplitude * std::sin(x);
    }
    lib.calculateQuillaneDll(c.valueCount, 1, c.tolerance, series.data(), model.data());
    CaseResult result{std::string("harmonic/") + c.name, false, model, {}, 0.0};
    // Rounded values carry their own tolerances; the widest stated one bounds the check.
    result.expected.assign(model.size(), std::nan(""));
    if (c.model0.stated) result.expected[0] = c.model0.value;
    if (c.model1.stated) result.expected[1] = c.model1.value;
    result.tolerance = c.model0.stated ? c.model0.tolerance : 0.0;
    visit(result);
  }

  for (const v::ModelCase& c : v::modelCases) {
    std::vector<double> model(c.valueCount > 0 ? c.valueCount : 1, untouched);
    lib.calculateQuillaneDll(c.valueCount, c.harmonics, c.tolerance, c.series, model.data());
    visit(CaseResult{std::string("harmonic/") + c.name, true, model,
                     std::vector<double>(model.size(), c.model), 0.0});
  }

  for (const v::RegressionCase& c : v::regressionCases) {
    std::vector<double> fitted(v::regressionSeriesLength, untouched);
    lib.iRegrV1(c.span, c.firstIndex, c.degree, c.series, fitted.data());
    std::vector<double> expected(fitted.size(), untouched);
    for (std::int32_t j = c.firstIndex; j <= c.firstIndex + c.span; ++j) {
      if (c.outcome == v::RegressionOutcome::fitted) expected[j] = c.expected[j];
      if (c.outcome == v::RegressionOutcome::writesNaN) expected[j] = std::nan("");
    }
    visit(CaseResult{std::string("regression/") + c.name, true, fitted, expected, 0.0});
  }
  {
    const v::QuadraticCase& c = v::quadraticCase;
    std::vector<double> series(c.length), fitted(c.length, untouched);
    for (std::int32_t j = 0; j < c.length; ++j) {
      const double x = static_cast<double>(j);
      series[j] = c.constant + c.linear * x + c.square * x * x;
    }
    lib.iRegrV1(c.span, c.firstIndex, c.degree, series.data(), fitted.data());
    CaseResult result{"regression/Quadratic", true, {}, {}, 0.0};
    for (const auto& point : c.exactFitted) {
      result.values.push_back(fitted[point.index]);
      result.expected.push_back(point.value);
    }
    visit(result);
  }
  for (const v::RejectedCall& c : v::rejectedCalls) {
    std::vector<double> series(v::regressionSeriesLength, 1.0);
    std::vector<double> fitted(v::regressionSeriesLength, untouched);
    lib.iRegrV1(c.span, c.firstIndex, c.degree, series.data(), fitted.data());
    visit(CaseResult{std::string("regression/") + c.name, true, fitted,
                     std::vector<double>(fitted.size(), untouched), 0.0});
  }
}

}  // namespace quillane::windows_host

#endif  // QUILLANE_TESTS_WINDOWS_VECTOR_CASES_H
