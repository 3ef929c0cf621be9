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

extern "C" SEXP q_trend_weighted(SEXP block, SEXP values, SEXP weights) {
  const std::int32_t n = valueCountOf(values, "hp trend");
  if (valueCountOf(weights, "weights") != n) Rf_error("hp trend: one weight per value");
  SEXP trend = PROTECT(newLike(values));
  stopOnStatus(quillane_hp_trend_weighted(blockOf(block), n, REAL(values), REAL(weights),
                                          REAL(trend)),
               "hp trend");
  UNPROTECT(1);
  return trend;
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
  const std::int32_t n = valueCountOf(values, "one-sided trend");
  if (valueCountOf(weights, "weights") != n) Rf_error("one-sided trend: one weight per value");
  SEXP trend = PROTECT(newLike(values));
  stopOnStatus(quillane_hp_trend_one_sided_weighted(blockOf(block), n, REAL(values),
                                                    REAL(weights), REAL(trend)),
               "one-sided trend");
  UNPROTECT(1);
  return trend;
}

// The last trend value of every window. The windows are taken in pieces from the right: a
// piece writes NaN before its first window's end, where the piece to its left (or, for the
// first, the NaN the result needs there) is written afterwards.
extern "C" SEXP q_trend_rolling(SEXP block, SEXP values, SEXP windowSize) {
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
    stopOnStatus(quillane_hp_trend_rolling(coefficients, static_cast<std::int32_t>(end - start),
                                           window, REAL(values) + start, REAL(last) + start),
                 "rolling trend");
    end = begin;
    R_CheckUserInterrupt();
  }
  UNPROTECT(1);
  return last;
}

// HPFDLL itself, the first of the seven exports, for a cut-off period: its out-of-memory
// exception is caught here and becomes an R error once the catch has ended.
extern "C" SEXP q_hpfdll(SEXP period, SEXP values) {
  const std::int32_t n = valueCountOf(values, "HPFDLL");
  if (n < 2) Rf_error("HPFDLL: at least 2 values are needed");
  SEXP trend = PROTECT(newLike(values));
  bool outOfMemory = false;
  try {
    HPFDLL(Rf_asInteger(period), n, REAL(values), REAL(trend));
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  if (outOfMemory) stopOnStatus(QUILLANE_ERROR_NO_MEMORY, "HPFDLL");
  UNPROTECT(1);
  return trend;
}
