// The harmonic model by a method, with its mean and a forecast: the toolkit's
// quillane_harmonic_fit and quillane_harmonic_evaluate. The arguments are expected to have
// passed the command's checks; a refusal or a failed storage request becomes an exception.
#ifndef QUILLANE_CLI_HARMONIC_FIT_CALL_H
#define QUILLANE_CLI_HARMONIC_FIT_CALL_H

#include <vector>

#include <quillane_toolkit.h>

namespace quillane::cli {

struct HarmonicForecast {
  std::vector<double> model;     // at the series' rows
  std::vector<double> forecast;  // at the `horizon` rows after them
  double mean = 0.0;
  std::vector<quillane_harmonic_component> components;
};

// method: QUILLANE_HARMONIC_ITERATION, _ML or _ML_PRESENT.
HarmonicForecast harmonicForecastOf(const std::vector<double>& series, int harmonics,
                                    double tolerance, int method, int horizon);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_HARMONIC_FIT_CALL_H
