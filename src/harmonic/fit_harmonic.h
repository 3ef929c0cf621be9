#ifndef QUILLANE_HARMONIC_FIT_HARMONIC_H
#define QUILLANE_HARMONIC_FIT_HARMONIC_H

#include "harmonic/harmonic_work.h"

namespace quillane {

// Least-squares fit of m + a cos(i omega) + b sin(i omega) to the residual series - model at the
// frequency in the frequency cell; writes the offset, cosAmplitude and sinAmplitude cells.
void fitHarmonic(HarmonicWork work);

}  // namespace quillane

#endif  // QUILLANE_HARMONIC_FIT_HARMONIC_H
