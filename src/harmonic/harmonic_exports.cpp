// The harmonic model's export.
#include <cstdint>

#include "quillane.h"

#include "frame/export_guard.h"
#include "harmonic/harmonic_model.h"

// Fills the caller's model array with the mean of series plus the fitted harmonics, under the
// default cross-check rule.
extern "C" QUILLANE_API void QUILLANE_CALL calculateQuillaneDll(std::int32_t valueCount,
                                                                std::int32_t harmonics,
                                                                double tolerance,
                                                                const double* series,
                                                                double* model) {
  // Traces and poll keep their null defaults, so no per-harmonic records are written and no stop
  // is polled for.
  quillane::runExport(
      [&] { quillane::buildHarmonicModel(valueCount, harmonics, tolerance, series, model); });
}
