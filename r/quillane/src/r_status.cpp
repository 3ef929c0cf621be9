// Library statuses as R errors: what the status means for an R caller, then the toolkit's own
// sentence for it (quillane_status_text). The R functions check arguments first, so a refusal
// here is rare and its message the last word.
#include "r_glue.h"

#include "quillane_toolkit.h"

namespace {

// What a status means for an R caller, before the toolkit's own sentence for it.
const char* leadFor(int status) {
  switch (status) {
    case QUILLANE_ERROR_ARGUMENT:
      return "the library refused the call";
    case QUILLANE_ERROR_NO_MEMORY:
      return "out of memory";
    case QUILLANE_ERROR_TOO_FEW_WEIGHTS:
      return "too few values present";
    case QUILLANE_ERROR_ILL_CONDITIONED:
      return "no trend for these values";
    default:
      return "the library failed";
  }
}

}  // namespace

void stopOnStatus(int status, const char* what) {
  if (status == QUILLANE_OK) return;
  // The toolkit's sentences are static: nothing here needs freeing when Rf_error jumps.
  const char* const text = quillane_status_text(status);
  switch (status) {
    case QUILLANE_ERROR_NO_MEMORY:
    case QUILLANE_ERROR_ARGUMENT:
    case QUILLANE_ERROR_TOO_FEW_WEIGHTS:
    case QUILLANE_ERROR_ILL_CONDITIONED:
      Rf_error("%s: %s: %s%s", what, leadFor(status), text,
               status == QUILLANE_ERROR_NO_MEMORY ? " (nothing was computed)" : "");
    default:
      Rf_error("%s: %s: %s (status %d)", what, leadFor(status), text, status);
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
