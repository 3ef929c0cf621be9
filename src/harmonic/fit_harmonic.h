#ifndef QUILLANE_HARMONIC_FIT_HARMONIC_H
#define QUILLANE_HARMONIC_FIT_HARMONIC_H

#include "harmonic/harmonic_work.h"

namespace quillane {

// How well a fit explains the residual e = series - model, as means over the N samples.
struct FitSummary {
  double meanResidual;      // ebar = w sum e
  double residualVariance;  // V = w sum e^2 - ebar ebar, the centred mean square
  double cosMoment;         // Q = w sum c e - ebar cbar
  double sinMoment;         // P = w sum s e - ebar sbar
  double explained;         // R = a Q + b P, the mean square the sinusoid explains; 0 at omega 0
};

// Least-squares fit of m + a cos(i omega) + b sin(i omega) to the residual series - model at the
// frequency in the frequency cell; writes the offset, cosAmplitude and sinAmplitude cells and
// returns the summary. N^2 (Q^2 + P^2) is the periodogram of the centred residual at omega.
FitSummary fitHarmonic(HarmonicWork work);

}  // namespace quillane

#endif  // QUILLANE_HARMONIC_FIT_HARMONIC_H
