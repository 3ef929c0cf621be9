/*
 * Walks the assembled matrix rows, storing either their raw entries or the factors a sweep derives
 * from them.
 */
#include "trend/trend_factorisation.h"

namespace quillane {

void factoriseTrend(const double* coefficientBlock, std::int32_t n, RowFactor* factors) {
  FactorSweep sweep;
  forEachAssembledRow(coefficientBlock, n, [&](std::int32_t j, double d, double e, double f) {
    // Each call advances the sweep's carried state, so rows must arrive once each, ascending from
    // 0.
    factors[j] = sweep.row(d, e, f);
  });
}

void assembleRows(const double* coefficientBlock, std::int32_t n, BandRow* rows) {
  forEachAssembledRow(coefficientBlock, n, [&](std::int32_t j, double d, double e, double f) {
    rows[j] = BandRow{d, e, f};
  });
}

}  // namespace quillane
