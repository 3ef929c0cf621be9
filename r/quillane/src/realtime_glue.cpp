// The real-time indicators of one series: rolling sigma bands and the rolling regression
// channel. Each result is one matrix of n rows whose columns are handed to the toolkit as its
// output arrays (the pairs' blocks lie one after another, as the toolkit lays them out), so
// the values are the toolkit's to the bit; the R side names and orders the columns.
#include "quillane_toolkit.h"
#include "r_glue.h"

namespace {

// 0 to 3 factors, each disabling its pair unless above 0 (the R side requires above 0).
std::int32_t pairCountOf(SEXP factors, const char* what) {
  if (TYPEOF(factors) != REALSXP || XLENGTH(factors) > 3) Rf_error("%s: 0 to 3 factors", what);
  return static_cast<std::int32_t>(XLENGTH(factors));
}

double* column(SEXP matrix, std::int32_t rows, std::int32_t index) {
  return REAL(matrix) + static_cast<R_xlen_t>(rows) * index;
}

}  // namespace

// Columns: line (the centre or the window mean), sigma, the upper bands, the lower bands.
extern "C" SEXP q_bands_rolling(SEXP values, SEXP centre, SEXP windowSize, SEXP factors) {
  const char* what = "rolling bands";
  const std::int32_t n = valueCountOf(values, what);
  const std::int32_t window = countOf(windowSize, "window");
  const std::int32_t pairs = pairCountOf(factors, what);
  const bool centred = !Rf_isNull(centre);
  if (centred && valueCountOf(centre, "centre") != n) Rf_error("%s: one centre value per value", what);
  SEXP out = PROTECT(Rf_allocMatrix(REALSXP, n, 2 + 2 * pairs));
  stopOnStatus(quillane_bands_rolling(n, 1, window, pairs, REAL(factors), REAL(values),
                                      centred ? REAL(centre) : nullptr, column(out, n, 0),
                                      column(out, n, 1), column(out, n, 2),
                                      column(out, n, 2 + pairs)),
               what);
  UNPROTECT(1);
  return out;
}

// Columns: line (the fit's last value), slope, sigma, the upper bands, the lower bands.
extern "C" SEXP q_regression_channel(SEXP values, SEXP windowSize, SEXP degreeValue,
                                     SEXP factors) {
  const char* what = "regression channel";
  const std::int32_t n = valueCountOf(values, what);
  const std::int32_t window = countOf(windowSize, "window");
  const std::int32_t degree = countOf(degreeValue, "degree");
  const std::int32_t pairs = pairCountOf(factors, what);
  SEXP out = PROTECT(Rf_allocMatrix(REALSXP, n, 3 + 2 * pairs));
  stopOnStatus(quillane_regression_channel(n, 1, window, degree, pairs, REAL(factors),
                                           REAL(values), column(out, n, 0), column(out, n, 1),
                                           column(out, n, 2), column(out, n, 3),
                                           column(out, n, 3 + pairs)),
               what);
  UNPROTECT(1);
  return out;
}
