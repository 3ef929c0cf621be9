// Library statuses as R errors. The text says what the refusal means for an R caller; the
// R functions check arguments first, so a refusal here is rare and its message the last word.
#include "r_glue.h"

#include "quillane_toolkit.h"

void stopOnStatus(int status, const char* what) {
  switch (status) {
    case QUILLANE_OK:
      return;
    case QUILLANE_ERROR_ARGUMENT:
      Rf_error("%s: the library refused an argument (a count, window, stride or weight outside "
               "its contract)", what);
    case QUILLANE_ERROR_NO_MEMORY:
      Rf_error("%s: out of memory: the working storage could not be obtained (nothing was "
               "computed)", what);
    case QUILLANE_ERROR_TOO_FEW_WEIGHTS:
      Rf_error("%s: fewer than two values present: the trend is not determined", what);
    default:
      Rf_error("%s: the library failed with status %d", what, status);
  }
}

std::int32_t valueCountOf(SEXP values, const char* what) {
  if (TYPEOF(values) != REALSXP) Rf_error("%s: a double vector is needed", what);
  const R_xlen_t n = XLENGTH(values);
  if (n > INT32_MAX) Rf_error("%s: %.0f values, more than the %d a series may hold", what,
                              static_cast<double>(n), INT32_MAX);
  return static_cast<std::int32_t>(n);
}

const double* blockOf(SEXP block) {
  if (TYPEOF(block) != REALSXP || XLENGTH(block) != QUILLANE_HP_BLOCK_SIZE) {
    Rf_error("a coefficient block is %d doubles", QUILLANE_HP_BLOCK_SIZE);
  }
  return REAL(block);
}

std::int32_t countOf(SEXP count, const char* what) {
  const double value = Rf_asReal(count);
  if (!(value >= 0.0 && value <= static_cast<double>(INT32_MAX)) ||
      value != static_cast<double>(static_cast<std::int32_t>(value))) {
    Rf_error("%s must be a whole number from 0 to %d", what, INT32_MAX);
  }
  return static_cast<std::int32_t>(value);
}
