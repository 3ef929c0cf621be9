// Sigma bands: sigma3Bands, one of the seven exports (it never fails and allocates nothing).
#include "quillane.h"
#include "r_glue.h"

// A matrix of six columns, upper and lower at each of the three factors; a factor not above 0
// leaves its pair NA.
extern "C" SEXP q_sigma_bands(SEXP values, SEXP centre, SEXP factors) {
  const std::int32_t n = valueCountOf(values, "sigma bands");
  if (valueCountOf(centre, "centre") != n) Rf_error("sigma bands: one centre value per value");
  if (TYPEOF(factors) != REALSXP || XLENGTH(factors) != 3) Rf_error("sigma bands: 3 factors");
  SEXP bands = PROTECT(Rf_allocMatrix(REALSXP, n, 6));
  double* cell = REAL(bands);
  for (R_xlen_t i = 0; i < XLENGTH(bands); ++i) cell[i] = NA_REAL;
  const double* f = REAL(factors);
  sigma3Bands(n, f[0], f[1], f[2], REAL(values), REAL(centre), cell, cell + n, cell + 2 * n,
              cell + 3 * n, cell + 4 * n, cell + 5 * n);
  UNPROTECT(1);
  return bands;
}
