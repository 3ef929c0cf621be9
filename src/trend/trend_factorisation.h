// The factorisation A = L Z L' of the trend matrix of n rows for one coefficient block, kept
// per row: it depends on n and the block only, so one serves any number of series and windows.
#ifndef QUILLANE_TREND_TREND_FACTORISATION_H
#define QUILLANE_TREND_TREND_FACTORISATION_H

#include <cstddef>
#include <cstdint>

#include "trend/pentadiagonal_steps.h"

namespace quillane {

static_assert(sizeof(RowFactor) == 5 * sizeof(double), "a row factor is five doubles");
static_assert(sizeof(BandRow) == 3 * sizeof(double), "a band row is three doubles");

// factors[j] for j = 0 .. n-1 (n >= 2): the very values the forward sweep of solveHPF computes
// for row j, by the same operations in the same order.
void factoriseTrend(const double* coefficientBlock, std::int32_t n, RowFactor* factors);

// rows[j] for j = 0 .. n-1: the entries of row j of the assembled n-row matrix, as the sweeps
// take them.
void assembleRows(const double* coefficientBlock, std::int32_t n, BandRow* rows);

}  // namespace quillane

#endif  // QUILLANE_TREND_TREND_FACTORISATION_H
