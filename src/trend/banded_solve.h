// The frame of every banded trend solve: the three bands of n doubles obtained before anything
// is written (std::bad_alloc otherwise, a count that cannot be sized included), the forward
// sweep that fills them, then the back substitution into trend.
//
// One to three values take the closed forms of short_trends.h and no sweep runs (the bands are
// still obtained, so the storage a call asks for does not depend on the length's kind). n < 1
// writes nothing.
#ifndef QUILLANE_TREND_BANDED_SOLVE_H
#define QUILLANE_TREND_BANDED_SOLVE_H

#include <cstdint>

#include "frame/working_storage.h"
#include "trend/pentadiagonal_steps.h"
#include "trend/short_trends.h"

namespace quillane {

// For n >= 4, sweep(w, alpha, beta) leaves the forward values and the factorisation in the
// bands and returns whether to go on; when it returns false, trend is not written. For n = 1
// to 3, shortSystem() writes the trend itself (or nothing) and returns whether it wrote.
// Returns whether trend was written.
template <class Sweep, class ShortSystem>
bool solveThroughBands(std::int32_t n, double* trend, Sweep&& sweep, ShortSystem&& shortSystem) {
  WorkingStorage<3> storage;
  double* w = storage.obtain(n);
  double* alpha = storage.obtain(n);
  double* beta = storage.obtain(n);
  if (n < 1) return false;
  if (isShortSystem(n)) return shortSystem();
  if (!sweep(w, alpha, beta)) return false;
  substituteBackward(n, w, alpha, beta, trend);
  return true;
}

}  // namespace quillane

#endif  // QUILLANE_TREND_BANDED_SOLVE_H
