// The frame of every banded trend solve: the three bands of n doubles, one block, obtained
// before anything is written (std::bad_alloc otherwise, a count that cannot be sized
// included), the forward sweep that fills them, then the back substitution into trend. n < 2
// writes nothing.
#ifndef QUILLANE_TREND_BANDED_SOLVE_H
#define QUILLANE_TREND_BANDED_SOLVE_H

#include <array>
#include <cstdint>

#include "frame/working_storage.h"
#include "trend/pentadiagonal_steps.h"

namespace quillane {

// The doubles of the three bands of an n-row solve.
inline std::int64_t bandStorageDoubles(std::int32_t n) { return std::int64_t{3} * n; }

// sweep(w, alpha, beta) leaves the forward values and the factorisation in the bands and
// returns whether to go on; when it returns false, trend is not written. Returns whether trend
// was written. The bands lie in `workspace` (bandStorageDoubles(n) of the caller's doubles)
// when it is given, otherwise in a block of their own.
template <class Sweep>
bool solveThroughBands(std::int32_t n, double* trend, Sweep&& sweep,
                       double* workspace = nullptr) {
  const std::array<std::int64_t, 3> counts = {n, n, n};
  WorkingStorage<1> storage;
  if (workspace == nullptr) workspace = storage.obtain(totalDoubles(counts));
  const auto [w, alpha, beta] = carveArrays(workspace, counts);
  if (n < 2 || !sweep(w, alpha, beta)) {
    return false;
  }
  substituteBackward(n, w, alpha, beta, trend);
  return true;
}

}  // namespace quillane

#endif  // QUILLANE_TREND_BANDED_SOLVE_H
