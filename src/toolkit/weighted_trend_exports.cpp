// The weighted trend's C function: observation weights, a missing value being weight 0.
#include <cstdint>

#include "quillane_toolkit.h"

#include "toolkit/toolkit_call.h"
#include "toolkit/weight_contract.h"
#include "trend/banded_solve.h"
#include "trend/weighted_trend.h"

extern "C" {

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_hp_trend_weighted(
    const double* coefficientBlock, std::int32_t valueCount, const double* series,
    const double* weights, double* trend) {
  // Two is the fewest values that can carry the two positive weights the solve requires; the
  // one-sided function passes 1 here instead.
  if (quillane::weightedArgumentsMissing(coefficientBlock, valueCount, 2, series, weights,
                                         trend)) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  // The weights are checked during the solve, which writes trend only when they pass.
  return quillane::runToolkit([&] {
    // The mapping happens inside the body, so a refusal of the weights and a failed allocation
    // both leave through the same int.
    return quillane::weightStatus(
        quillane::weightedTrend(coefficientBlock, valueCount, series, weights, trend));
  });
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_workspace_hp_trend_weighted(
    const double* coefficientBlock, std::int32_t valueCount, const double* series,
    const double* weights, double* trend, double* workspace, std::int64_t workspaceDoubles) {
  // valueCount is known to be at least 2 before bandStorageDoubles is called with it.
  // quillane_workspace_size reports the same number.
  if (quillane::weightedArgumentsMissing(coefficientBlock, valueCount, 2, series, weights,
                                         trend) ||
      workspace == nullptr || workspaceDoubles < quillane::bandStorageDoubles(valueCount)) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  // The working storage is the caller's, and runToolkit is not used here. An exception would not
  // become a status on this path, so nothing called from it may throw.
  return quillane::weightStatus(
      quillane::weightedTrend(coefficientBlock, valueCount, series, weights, trend, workspace));
}

}  // extern "C"
