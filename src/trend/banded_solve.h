// The frame of every banded trend solve: the three bands of n doubles, one block, obtained
// before anything is written (std::bad_alloc otherwise, a count that cannot be sized
// included), the forward sweep that fills them, then the back substitution into trend.
//
// One to three values take the closed forms of short_trends.h and no sweep runs (the bands are
// still obtained, so the storage a call asks for does not depend on the length's kind). n < 1
// writes nothing.
#ifndef QUILLANE_TREND_BANDED_SOLVE_H
#define QUILLANE_TREND_BANDED_SOLVE_H

#include <array>
#include <cstdint>
#include <utility>

#include "frame/working_storage.h"
#include "trend/pentadiagonal_steps.h"
#include "trend/short_trends.h"

namespace quillane {

// The doubles of the three bands of an n-row solve.
inline std::int64_t bandStorageDoubles(std::int32_t n) { return std::int64_t{3} * n; }

// The three bands of an n-row solve.
struct TrendBands {
  double* w;
  double* alpha;
  double* beta;
};

// The three bands carved from a block of bandStorageDoubles(n) doubles.
inline TrendBands bandsIn(double* block, std::int32_t n) {
  const auto [w, alpha, beta] = carveArrays(block, std::array<std::int64_t, 3>{n, n, n});
  return {w, alpha, beta};
}

// For n >= 4, sweep(w, alpha, beta) leaves the forward values and the factorisation in the
// bands and returns whether to go on; when it returns false, trend is not written. For n = 1
// to 3, shortSystem() writes the trend itself (or nothing) and returns whether it wrote.
// Returns whether trend was written. The bands hold n doubles each.
template <class Sweep, class ShortSystem>
bool solveInBands(std::int32_t n, TrendBands bands, double* trend, Sweep&& sweep,
                  ShortSystem&& shortSystem) {
  if (n < 1) return false;
  if (isShortSystem(n)) return shortSystem();
  if (!sweep(bands.w, bands.alpha, bands.beta)) return false;
  substituteBackward(n, bands.w, bands.alpha, bands.beta, trend);
  return true;
}

// solveInBands with the bands in `workspace` (bandStorageDoubles(n) of the caller's doubles)
// when it is given, otherwise in one block obtained from the heap first.
template <class Sweep, class ShortSystem>
bool solveThroughBands(std::int32_t n, double* trend, Sweep&& sweep, ShortSystem&& shortSystem,
                       double* workspace = nullptr) {
  const std::array<std::int64_t, 3> counts = {n, n, n};
  WorkingStorage<1> storage;
  if (workspace == nullptr) workspace = storage.obtain(totalDoubles(counts));
  return solveInBands(n, bandsIn(workspace, n), trend, std::forward<Sweep>(sweep),
                      std::forward<ShortSystem>(shortSystem));
}

}  // namespace quillane

#endif  // QUILLANE_TREND_BANDED_SOLVE_H
