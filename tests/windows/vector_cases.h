// The shared test vectors of the Linux suites (tests/vectors), run as host cases: the same
// tables, called through whatever `Library` provides the seven routines. Only the vectors of
// exported routines take part; internal routines are out of a host's reach. The Windows host and
// the Linux reference dump both run exactly these cases.
#ifndef QUILLANE_TESTS_WINDOWS_VECTOR_CASES_H
#define QUILLANE_TESTS_WINDOWS_VECTOR_CASES_H

#include <cmath>
#include <string>
#include <vector>

#include "case_result.h"
#include "frame/c_math.h"
#include "trend_cases.h"
#include "vectors/bands_vectors.h"
#include "vectors/harmonic_recovery_vectors.h"
#include "vectors/harmonic_vectors.h"
#include "vectors/regression_vectors.h"
#include "vectors/sunspot_vectors.h"

namespace quillane::windows_host {

template <class Library, class Visit>
void runVectorCases(const Library& lib, Visit&& visit) {
  namespace v = quillane::vectors;
  runTrendCases(lib, visit);

  for (const v::BandsCase& c : v::bandsCases) {
    std::vector<double> out[6];
    for (auto& o : out) o.assign(v::maxBandValues, untouchedValue);
    if (c.pairs == 2) {
      lib.sigmaBands(c.valueCount, c.factors[0], c.factors[1], c.series, c.centre, out[0].data(),
                     out[1].data(), out[2].data(), out[3].data());
    } else {
      lib.sigma3Bands(c.valueCount, c.factors[0], c.factors[1], c.factors[2], c.series, c.centre,
                      out[0].data(), out[1].data(), out[2].data(), out[3].data(), out[4].data(),
                      out[5].data());
    }
    CaseResult result{std::string("bands/") + c.name, Expect::bits, {}, {}, {}};
    for (int p = 0; p < c.pairs; ++p) {
      for (std::int32_t i = 0; i < v::maxBandValues; ++i) {
        const bool written = c.enabled[p] && i < c.valueCount;
        result.values.push_back(out[2 * p][i]);
        result.expected.push_back(written ? c.upper[p][i] : untouchedValue);
        result.values.push_back(out[2 * p + 1][i]);
        result.expected.push_back(written ? c.lower[p][i] : untouchedValue);
      }
    }
    visit(result);
  }

  // Sine and cosine enter both the series and the model: stated digits only. The series is
  // built with the C library's functions the library itself calls (the system C runtime's on
  // Windows), as a host on that platform would build it.
  for (const v::SinusoidWorkedCase& c : v::sinusoidWorkedCases) {
    std::vector<double> series(c.valueCount), model(c.valueCount, 0.0);
    for (std::int32_t k = 0; k < c.valueCount; ++k) {
      const double x = c.series.frequency * static_cast<double>(k);
      series[k] = (c.series.offset + c.series.cosAmplitude * cosine(x)) +
                  c.series.sinAmplitude * sine(x);
    }
    lib.calculateQuillaneDll(c.valueCount, 1, c.tolerance, series.data(), model.data());
    CaseResult result{std::string("harmonic/") + c.name, Expect::stated, model, {}, {}};
    result.expected.assign(model.size(), std::nan(""));
    result.tolerance.assign(model.size(), 0.0);
    const v::Rounded* stated[2] = {&c.model0, &c.model1};
    for (int i = 0; i < 2; ++i) {
      if (!stated[i]->stated) continue;
      result.expected[i] = stated[i]->value;
      result.tolerance[i] = stated[i]->tolerance;
    }
    visit(result);
  }

  // Recovery of long, noisy and two-tone records: the model's distance from the noiseless
  // signal, and the sunspot cycle from the zero crossings of the one-harmonic model.
  for (const v::RecoveryCase& c : v::recoveryCases) {
    const std::vector<double> signal = v::recoverySignal(c, [](double x) { return cosine(x); });
    const std::vector<double> series = v::recoverySeries(c, signal);
    std::vector<double> model(series.size());
    lib.calculateQuillaneDll(c.valueCount, c.harmonics, v::recoveryTolerance, series.data(),
                             model.data());
    visit(CaseResult{std::string("harmonic/Recovery") + c.name, Expect::stated,
                     {v::rmsDistance(model, signal)}, {0.0}, {c.distanceBound}});
  }
  {
    std::vector<double> model(v::sunspotYears);
    lib.calculateQuillaneDll(v::sunspotYears, 1, 1e-6, v::sunspotActivity, model.data());
    visit(CaseResult{"harmonic/SunspotCycle", Expect::stated, {v::crossingPeriod(model)},
                     {v::sunspotCyclePeriod}, {v::sunspotCycleTolerance}});
  }

  for (const v::ModelCase& c : v::modelCases) {
    std::vector<double> model(c.valueCount > 0 ? c.valueCount : 1, untouchedValue);
    lib.calculateQuillaneDll(c.valueCount, c.harmonics, c.tolerance, c.series, model.data());
    visit(CaseResult{std::string("harmonic/") + c.name, Expect::bits, model,
                     std::vector<double>(model.size(), c.model), {}});
  }

  for (const v::RegressionCase& c : v::regressionCases) {
    std::vector<double> fitted(v::regressionSeriesLength, untouchedValue);
    lib.iRegrV1(c.span, c.firstIndex, c.degree, c.series, fitted.data());
    std::vector<double> expected(fitted.size(), untouchedValue);
    for (std::int32_t j = c.firstIndex; j <= c.firstIndex + c.span; ++j) {
      if (c.outcome == v::RegressionOutcome::fitted) expected[j] = c.expected[j];
      if (c.outcome == v::RegressionOutcome::writesNaN) expected[j] = std::nan("");
    }
    visit(CaseResult{std::string("regression/") + c.name, Expect::bits, fitted, expected, {}});
  }
  {
    const v::QuadraticCase& c = v::quadraticCase;
    std::vector<double> series(c.length), fitted(c.length, untouchedValue);
    for (std::int32_t j = 0; j < c.length; ++j) {
      const double x = static_cast<double>(j);
      series[j] = c.constant + c.linear * x + c.square * x * x;
    }
    lib.iRegrV1(c.span, c.firstIndex, c.degree, series.data(), fitted.data());
    CaseResult result{"regression/Quadratic", Expect::bits, {}, {}, {}};
    for (const auto& point : c.exactFitted) {
      result.values.push_back(fitted[point.index]);
      result.expected.push_back(point.value);
    }
    visit(result);
  }
  for (const v::RejectedCall& c : v::rejectedCalls) {
    std::vector<double> series(v::regressionSeriesLength, 1.0);
    std::vector<double> fitted(v::regressionSeriesLength, untouchedValue);
    lib.iRegrV1(c.span, c.firstIndex, c.degree, series.data(), fitted.data());
    visit(CaseResult{std::string("regression/") + c.name, Expect::bits, fitted,
                     std::vector<double>(fitted.size(), untouchedValue), {}});
  }
}

}  // namespace quillane::windows_host

#endif  // QUILLANE_TESTS_WINDOWS_VECTOR_CASES_H
