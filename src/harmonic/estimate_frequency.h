#ifndef QUILLANE_HARMONIC_ESTIMATE_FREQUENCY_H
#define QUILLANE_HARMONIC_ESTIMATE_FREQUENCY_H

#include <cstdint>

#include "harmonic/fit_harmonic.h"
#include "harmonic/harmonic_work.h"

namespace quillane {

// The outcome of the frequency iteration: the last coefficient alpha = 2 cos(omega) and the
// number of passes that ran (at most maxFrequencyPasses).
struct FrequencyIteration {
  double alpha;
  std::int32_t passes;
};

constexpr std::int32_t maxFrequencyPasses = 5001;

// Where the iteration starts: alpha = 2 (omega = 0) with no pass required is the defined start;
// the cross-check restarts from 2 cos(omega) of a periodogram peak with at least one pass.
// A pass runs while passes < minimumPasses or the last change of alpha exceeds the tolerance,
// and never beyond maxFrequencyPasses.
struct IterationStart {
  double alpha = 2.0;
  std::int32_t minimumPasses = 0;
};

// Runs the frequency iteration on the residual series - model, writing scratch[0 .. N-1].
// Requires N >= 2.
FrequencyIteration iterateFrequency(const HarmonicWork& work, IterationStart start = {});

struct HarmonicEstimate {
  FrequencyIteration iteration;
  FitSummary fit;
};

// Writes omega = acos(alpha / 2) of the iteration to the frequency cell, then fits the
// harmonic at that frequency (fitHarmonic). Returns the iteration's outcome and the fit's
// summary. Requires N >= 2.
HarmonicEstimate estimateFrequency(HarmonicWork work, IterationStart start = {});

}  // namespace quillane

#endif  // QUILLANE_HARMONIC_ESTIMATE_FREQUENCY_H
