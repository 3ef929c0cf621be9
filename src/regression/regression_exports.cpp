// The polynomial regression's export.
#include <cstdint>

#include "quillane.h"

#include "frame/export_guard.h"
#include "regression/degree_dispatch.h"
#include "regression/polynomial_regression.h"

// Ties the limit callers compile against to the dispatcher's own, so changing just one of them
// stops the build.
static_assert(QUILLANE_MAX_DEGREE == quillane::maxRegressionDegree,
              "the published largest degree is the one the regression dispatches");

extern "C" QUILLANE_API void QUILLANE_CALL iRegrV1(std::int32_t span, std::int32_t firstIndex,
                                                   std::int32_t degree, const double* series,
                                                   double* fitted) {
  // The range checks belong to fitPolynomial, which shows a refusal only by leaving fitted
  // untouched.
  quillane::runExport(
      [&] { quillane::fitPolynomial(span, firstIndex, degree, series, fitted); });
}
