// A harmonic's toolkit record from the numbers the model builder or the refinement found:
// period = 2 pi / frequency with 2 pi the double 6.283185307179586, amplitude = sqrt(a a + b b),
// phase = acos(a / amplitude) (the ratio held to [-1, 1]; a NaN ratio stays NaN) negated when
// b < 0, and 0 when the amplitude is 0.
#ifndef QUILLANE_TOOLKIT_HARMONIC_RECORD_H
#define QUILLANE_TOOLKIT_HARMONIC_RECORD_H

#include "quillane_toolkit.h"

#include "frame/c_math.h"
#include "harmonic/harmonic_model.h"

namespace quillane {

inline double harmonicPhase(double a, double b, double amplitude) {
  if (amplitude == 0.0) return 0.0;
  double ratio = a / amplitude;
  if (ratio > 1.0) ratio = 1.0;
  if (ratio < -1.0) ratio = -1.0;
  const double angle = arcCosine(ratio);
  return b < 0.0 ? -angle : angle;
}

// The record with varianceShare, the pass counts and restarted left for the caller to set.
inline quillane_harmonic_component harmonicRecord(double frequency, double offset, double a,
                                                  double b) {
  const double amplitude = squareRoot(a * a + b * b);
  return {frequency, 6.283185307179586 / frequency, offset, a, b, amplitude,
          harmonicPhase(a, b, amplitude), 0.0, 0, 0, 0, 0};
}

// The record of a harmonic of the model builder: varianceShare = R / V of its fit.
inline quillane_harmonic_component componentOf(const HarmonicTrace& trace) {
  quillane_harmonic_component record =
      harmonicRecord(trace.frequency, trace.offset, trace.cosAmplitude, trace.sinAmplitude);
  record.varianceShare = trace.check.fit.explained / trace.check.fit.residualVariance;
  record.passes = trace.check.passes;
  record.restartPasses = trace.check.restartPasses;
  record.restarted = trace.check.restarted ? 1 : 0;
  return record;
}

}  // namespace quillane

#endif  // QUILLANE_TOOLKIT_HARMONIC_RECORD_H
