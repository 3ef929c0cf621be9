// The trend entries: coefficient blocks, the trends of the columns of a matrix, weighted,
// one-sided and rolling trends. Long calls run in pieces with R_CheckUserInterrupt between
// them; each piece gives, bit for bit, what one call over everything gives, since every series
// and every window is solved on its own.
#include <algorithm>
#include <new>

#include "quillane.h"
#include "quillane_toolkit.h"
#include "r_glue.h"

namespace {

// About this many values of work between two interrupt checks (a few milliseconds).
constexpr double valuesPerPiece = 1 << 22;

SEXP newBlock() {
  SEXP block = PROTECT(Rf_allocVector(REALSXP, QUILLANE_HP_BLOCK_SIZE));
  std::fill(REAL(block), REAL(block) + QUILLANE_HP_BLOCK_SIZE, 0.0);
  UNPROTECT(1);
  return block;
}

SEXP newLike(SEXP values) {
  return Rf_allocVector(REALSXP, XLENGTH(values));
}

}  // namespace

extern "C" SEXP q_block_lambda(SEXP lambda) {
  SEXP block = PROTECT(newBlock());
  stopOnStatus(quillane_hp_block_from_lambda(Rf_asReal(lambda), REAL(block)), "hp block");
  UNPROTECT(1);
  return block;
}

extern "C" SEXP q_block_period(SEXP period) {
  SEXP block = PROTECT(newBlock());
  stopOnStatus(quillane_hp_block_from_period(Rf_asInteger(period), REAL(block)), "hp block");
  UNPROTECT(1);
  return block;
}

// The trends of the `columns` columns of `values` (column-major, valueCount rows).
extern "C" SEXP q_trend_many(SEXP block, SEXP values, SEXP rows) {
  const double* coefficients = blockOf(block);
  const std::int32_t valueCount = countOf(rows, "rows");
  const R_xlen_t total = XLENGTH(values);
  if (TYPEOF(values) != REALSXP || valueCount < 2 || total % valueCount != 0) {
    Rf_error("hp trend: a double matrix of at least 2 rows is needed");
  }
  const R_xlen_t columns = total / valueCount;
  SEXP trend = PROTECT(newLike(values));
  const R_xlen_t piece = std::max<R_xlen_t>(1, static_cast<R_xlen_t>(valuesPerPiece / valueCount));
  for (R_xlen_t first = 0; first < columns; first += piece) {
    const R_xlen_t count = std::min(piece, columns - first);
    const R_xlen_t offset = first * valueCount;
    stopOnStatus(quillane_hp_trend_many(coefficients, valueCount, static_cast<std::int32_t>(count),
                                        REAL(values) + offset, valueCount, 1,
                                        REAL(trend) + offset, valueCount, 1),
                 "hp trend");
    R_CheckUserInterrupt();
  }
  UNPROTECT(1);
  return trend;
}

namespace {

using WeightedTrend = int (*)(const double*, std::int32_t, const double*, const double*, double*);

SEXP weightedTrend(WeightedTrend trendOf, SEXP block, SEXP values, SEXP weights,
                   const char* what) {
  const std::int32_t n = valueCountOf(values, what);
  if (valueCountOf(weights, "weights") != n) Rf_error("%s: one weight per value", what);
  SEXP trend = PROTECT(newLike(values));
  stopOnStatus(trendOf(blockOf(block), n, REAL(values), REAL(weights), REAL(trend)), what);
  UNPROTECT(1);
  return trend;
}

}  // namespace

extern "C" SEXP q_trend_weighted(SEXP block, SEXP values, SEXP weights) {
  return weightedTrend(&quillane_hp_trend_weighted, block, values, weights, "hp trend");
}

extern "C" SEXP q_trend_one_sided(SEXP block, SEXP values) {
  const std::int32_t n = valueCountOf(values, "one-sided trend");
  SEXP trend = PROTECT(newLike(values));
  stopOnStatus(quillane_hp_trend_one_sided(blockOf(block), n, REAL(values), REAL(trend)),
               "one-sided trend");
  UNPROTECT(1);
  return trend;
}

extern "C" SEXP q_trend_one_sided_weighted(SEXP block, SEXP values, SEXP weights) {
  return weightedTrend(&quillane_hp_trend_one_sided_weighted, block, values, weights,
                       "one-sided trend");
}

namespace {

using RollingTrend = int (*)(const double*, std::int32_t, std::int32_t, const double*, double*);

// The last trend value of every window. The windows are taken in pieces from the right: a
// piece writes NaN before its first window's end, where the piece to its left (or, for the
// first, the NaN the result needs there) is written afterwards. Each window is solved on its
// own values alone, with or without gaps, so the pieces give one call's bits.
SEXP rollingInPieces(RollingTrend trendOf, SEXP block, SEXP values, SEXP windowSize) {
  const double* coefficients = blockOf(block);
  const std::int32_t n = valueCountOf(values, "rolling trend");
  const std::int32_t window = countOf(windowSize, "window");
  if (window < 2 || window > n) Rf_error("rolling trend: the window must be 2 to %d values", n);
  SEXP last = PROTECT(newLike(values));
  const std::int32_t piece =
      static_cast<std::int32_t>(std::max(1.0, std::min(valuesPerPiece / window, 1e9)));
  for (std::int64_t end = n; end > window - 1;) {  // windows ending at [begin, end) this piece
    const std::int64_t begin = std::max<std::int64_t>(window - 1, end - piece);
    const std::int64_t start = begin - (window - 1);
    stopOnStatus(trendOf(coefficients, static_cast<std::int32_t>(end - start), window,
                         REAL(values) + start, REAL(last) + start),
                 "rolling trend");
    end = begin;
    R_CheckUserInterrupt();
  }
  UNPROTECT(1);
  return last;
}

}  // namespace

extern "C" SEXP q_trend_rolling(SEXP block, SEXP values, SEXP windowSize) {
  return rollingInPieces(&quillane_hp_trend_rolling, block, values, windowSize);
}

// NaN (R's NA) marks a missing value: a window holding one is solved over its own span.
extern "C" SEXP q_trend_rolling_omit(SEXP block, SEXP values, SEXP windowSize) {
  return rollingInPieces(&quillane_hp_trend_rolling_omit, block, values, windowSize);
}

// The seven exports fail by std::bad_alloc; it is caught here and becomes an R error once the
// catch has ended (no exception crosses into R, no longjmp crosses a C++ frame).
template <class Export>
SEXP exportTrend(SEXP values, const char* what, Export&& call) {
  const std::int32_t n = valueCountOf(values, what);
  if (n < 2) Rf_error("%s: at least 2 values are needed", what);
  SEXP trend = PROTECT(newLike(values));
  bool outOfMemory = false;
  try {
    call(n, REAL(values), REAL(trend));
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  if (outOfMemory) stopOnStatus(QUILLANE_ERROR_NO_MEMORY, what);
  UNPROTECT(1);
  return trend;
}

// One series: HPFDLLnoLambda, bit for bit quillane_hp_trend_many on it with 3 arrays of working
// storage against the lanes' 24 (a tenth of the time for one long series).
extern "C" SEXP q_trend_one(SEXP block, SEXP values) {
  const double* coefficients = blockOf(block);
  return exportTrend(values, "hp trend", [coefficients](std::int32_t n, const double* x, double* t) {
    HPFDLLnoLambda(0, n, 0, coefficients, x, t);
  });
}

// HPFDLL itself, for a cut-off period.
extern "C" SEXP q_hpfdll(SEXP period, SEXP values) {
  const std::int32_t p = Rf_asInteger(period);
  return exportTrend(values, "HPFDLL", [p](std::int32_t n, const double* x, double* t) {
    HPFDLL(p, n, x, t);
  });
}
