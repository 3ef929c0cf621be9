// One harmonic's contribution to the model at one index, in the order the model adds it:
//   (sin(k omega) b + (cos(k omega) a + m)) + previous
// with t = k omega formed as the double k times omega. The model builder adds each harmonic
// this way at 0 .. N-1, and the evaluation at any index, so both give the same bits.
#ifndef QUILLANE_HARMONIC_HARMONIC_TERM_H
#define QUILLANE_HARMONIC_HARMONIC_TERM_H

#include "frame/c_math.h"

namespace quillane {

inline double addHarmonicTerm(double index, double omega, double m, double a, double b,
                              double previous) {
  const double t = index * omega;
  return (sine(t) * b + (cosine(t) * a + m)) + previous;
}

}  // namespace quillane

#endif  // QUILLANE_HARMONIC_HARMONIC_TERM_H
