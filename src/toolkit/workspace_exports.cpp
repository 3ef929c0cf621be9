// The toolkit's queries for hosts that plan their own threads and storage: the lanes of the
// many-series kernel this processor runs, and the working storage of each function that can
// take the caller's.
#include <cstdint>

#include "quillane_toolkit.h"

#include "trend/banded_solve.h"
#include "trend/lane_kernels.h"
#include "trend/many_trends.h"

extern "C" {

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_trend_lanes(std::int32_t* lanes) {
  if (lanes == nullptr) return QUILLANE_ERROR_ARGUMENT;
  *lanes = quillane::laneKernel().lanes;
  return QUILLANE_OK;
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_workspace_size(int function,
                                                                      std::int32_t length,
                                                                      std::int64_t* doubles) {
  if (doubles == nullptr || length < 2) return QUILLANE_ERROR_ARGUMENT;
  switch (function) {
    case QUILLANE_WORKSPACE_HP_TREND_MANY:
    case QUILLANE_WORKSPACE_HP_TREND_WINDOWS:
      *doubles = quillane::manyTrendsStorageDoubles(length, quillane::mostBuiltLanes());
      return QUILLANE_OK;
    case QUILLANE_WORKSPACE_HP_TREND_ROLLING:
      *doubles = quillane::rollingTrendStorageDoubles(length, quillane::mostBuiltRollingLanes());
      return QUILLANE_OK;
    case QUILLANE_WORKSPACE_HP_TREND_WEIGHTED:
      *doubles = quillane::bandStorageDoubles(length);
      return QUILLANE_OK;
    default:
      return QUILLANE_ERROR_ARGUMENT;
  }
}

}  // extern "C"
