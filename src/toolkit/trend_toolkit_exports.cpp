// The trend toolkit's C functions: coefficient blocks from a weight or a period, and the trends
// of many series and of rolling windows with one shared factorisation.
#include <cmath>
#include <cstdint>

#include "quillane_toolkit.h"

#include "toolkit/toolkit_call.h"
#include "trend/hpf_coefficients.h"

extern "C" {

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_block_from_lambda(
    double lambda, double* coefficientBlock) {
  if (coefficientBlock == nullptr || !std::isfinite(lambda) || lambda < 0.0) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  quillane::fillHpfCoefficientsFromLambda(lambda, coefficientBlock);
  return QUILLANE_OK;
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_block_from_period(
    std::int32_t period, double* coefficientBlock) {
  if (coefficientBlock == nullptr || period == 0) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  quillane::fillHpfCoefficients(period, coefficientBlock);
  return QUILLANE_OK;
}

}  // extern "C"
