/*
 * Fits the harmonic model through the toolkit, then evaluates the fitted components beyond the
 * data, and returns both in one structure.
 */
#include "harmonic_fit_call.h"

#include <new>
#include <stdexcept>

namespace quillane::cli {

HarmonicForecast harmonicForecastOf(const std::vector<double>& series, int harmonics,
                                    double tolerance, int method, int horizon) {
  // The toolkit writes through data(), so each vector needs its full size beforehand; a negative
  // count would become a huge size in the cast.
  HarmonicForecast fit{std::vector<double>(series.size()),
                       std::vector<double>(static_cast<std::size_t>(horizon)), 0.0,
                       std::vector<quillane_harmonic_component>(static_cast<std::size_t>(harmonics))};
  const int n = static_cast<int>(series.size());
  int status = quillane_harmonic_fit(n, harmonics, tolerance, method, series.data(),
                                     fit.model.data(), &fit.mean, fit.components.data());
  if (status == QUILLANE_OK) {
    status = quillane_harmonic_evaluate(fit.mean, harmonics, fit.components.data(), n, horizon,
                                        fit.forecast.data());
  }
  // One check serves both calls, because the evaluation runs, and replaces the status, only after
  // a successful fit.
  if (status == QUILLANE_ERROR_NO_MEMORY) throw std::bad_alloc();
  if (status != QUILLANE_OK) throw std::logic_error("the harmonic fit refused a checked request");
  return fit;
}

}  // namespace quillane::cli
