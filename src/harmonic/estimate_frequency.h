#ifndef QUILLANE_HARMONIC_ESTIMATE_FREQUENCY_H
#define QUILLANE_HARMONIC_ESTIMATE_FREQUENCY_H

#include <cstdint>

#include "harmonic/harmonic_work.h"

namespace quillane {

// The outcome of the frequency iteration: the last coefficient alpha = 2 cos(omega) and the
// number of passes that ran (at most maxFrequencyPasses).
struct FrequencyIteration {
  double alpha;
  std::int32_t passes;
};

constexpr std::int32_t maxFrequencyPasses = 5001;

// Runs the frequency iteration on the residual series - model, writing scratch[0 .. N-1].
// Requires N >= 2.
FrequencyIteration iterateFrequency(const HarmonicWork& work);

// Writes omega = acos(alpha / 2) of the iteration to the frequency cell, then fits the
// harmonic at that frequency (fitHarmonic). Returns the iteration's outcome. Requires N >= 2.
FrequencyIteration estimateFrequency(HarmonicWork work);

}  // namespace quillane

#endif  // QUILLANE_HARMONIC_ESTIMATE_FREQUENCY_H
