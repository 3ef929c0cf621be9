// Frequency estimation by the Quinn-Fernandes iteration.
//
// The residual e = series - model is passed through the second-order recursive filter
//   u[0] = e[0],  u[1] = alpha u[0] + e[1],  u[j] = (e[j] + alpha u[j-1]) - u[j-2],
// and alpha is re-estimated by least squares from the filter's own output,
//   alpha <- M / L,  M = sum u[k] (u[k-1] + u[k+1]),  L = sum u[k]^2,  k = 0 .. N-2 (u[-1] = 0),
// pass after pass from alpha = 2 (omega = 0; the cross-check restarts it elsewhere), while the last pass changed alpha by more than
// the tolerance (a strict test, false on NaN) and at most 5001 passes have run. The frequency
// is then omega = acos(alpha / 2); |alpha| > 2 or a NaN alpha gives a NaN frequency, which the
// fit and the model carry on as NaN.
//
// The residual is re-read from series and model on every pass (there is no storage for it
// beside the filtered series); u[0] and E = e[0]^2 are formed once. Sums run in ascending index order and every operation is rounded on its own.
#include "harmonic/estimate_frequency.h"

#include "frame/c_math.h"
#include "harmonic/fit_harmonic.h"

namespace quillane {

FrequencyIteration iterateFrequency(const HarmonicWork& work, IterationStart start) {
  const std::int32_t n = work.valueCount;
  const double* series = work.series;
  const double* model = work.model;
  double* u = work.scratch;

  const double e0 = series[0] - model[0];
  u[0] = e0;
  const double firstSquare = e0 * e0;
  const double e1 = series[1] - model[1];

  double alpha = start.alpha;
  double previous = 0.0;
  std::int32_t passes = 0;
  while ((passes < start.minimumPasses || absolute(previous - alpha) > work.tolerance) &&
         passes < maxFrequencyPasses) {
    previous = alpha;
    // u[j-2] and u[j-1] are carried in registers: the recurrence is the pass's critical path
    // (one multiplication, one addition, one subtraction per sample), and reading them back
    // from scratch would add a store-to-load round trip to it. scratch still receives every u.
    double older = u[0];
    double old = alpha * older + e1;
    u[1] = old;
    double m = old * older;
    double l = firstSquare;
    for (std::int32_t j = 2; j < n; ++j) {
      const double e = series[j] - model[j];
      const double current = (e + alpha * old) - older;
      u[j] = current;
      m = m + old * (older + current);
      l = l + old * old;
      older = old;
      old = current;
    }
    ++passes;
    alpha = m / l;
    if (work.poll != nullptr) work.poll->check();
  }
  return {alpha, passes};
}

HarmonicEstimate estimateFrequency(HarmonicWork work, IterationStart start) {
  const FrequencyIteration iteration = iterateFrequency(work, start);
  *work.frequency = arcCosine(iteration.alpha * 0.5);
  return {iteration, fitHarmonic(work)};
}

}  // namespace quillane
