// The one-sided trend's C functions: the last value of the trend of every prefix of a series,
// unweighted and with observation weights.
#include <cstdint>

#include "quillane_toolkit.h"

#include "toolkit/weight_contract.h"
#include "trend/one_sided_trend.h"

extern "C" {

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_one_sided(
    const double* coefficientBlock, std::int32_t valueCount, const double* series,
    double* trend) {
  if (coefficientBlock == nullptr || series == nullptr || trend == nullptr || valueCount < 1) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  quillane::oneSidedTrend(coefficientBlock, valueCount, series, trend);
  return QUILLANE_OK;
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_one_sided_weighted(
    const double* coefficientBlock, std::int32_t valueCount, const double* series,
    const double* weights, double* trend) {
  if (quillane::weightedArgumentsMissing(coefficientBlock, valueCount, 1, series, weights,
                                         trend)) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  // Every weight is checked before the first trend value is written.
  const int refusal = quillane::weightStatus(quillane::checkWeights(valueCount, weights));
  if (refusal != QUILLANE_OK) {
    return refusal;
  }
  quillane::oneSidedWeightedTrend(coefficientBlock, valueCount, series, weights, trend);
  return QUILLANE_OK;
}

}  // extern "C"
