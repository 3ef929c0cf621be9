// The trend filter's exports: a coefficient block from a period, the trend of a whole series,
// and the trend of a window with a block the host prepared once.
#include <cstdint>

#include "quillane.h"

#include "frame/export_guard.h"
#include "frame/working_storage.h"
#include "trend/hpf_coefficients.h"
#include "trend/solve_hpf.h"

extern "C" {

QUILLANE_API void QUILLANE_CALL prepareHPFDLL(std::int32_t period, double* coefficientBlock) {
  quillane::fillHpfCoefficients(period, coefficientBlock);
}

QUILLANE_API void QUILLANE_CALL HPFDLL(std::int32_t period, std::int32_t valueCount,
                                       const double* series, double* trend) {
  quillane::runExport([&] {
    quillane::WorkingStorage<1> storage;
    double* block = storage.obtain(quillane::HpfSlot::count);
    quillane::fillHpfCoefficients(period, block);
    quillane::solveHPF(block, valueCount, series, trend);
  });
}

QUILLANE_API void QUILLANE_CALL HPFDLLnoLambda(std::int32_t /*ignored*/, std::int32_t valueCount,
                                               std::int32_t firstIndex,
                                               const double* coefficientBlock,
                                               const double* series, double* trend) {
  quillane::runExport([&] {
    quillane::solveHPF(coefficientBlock, valueCount, series + firstIndex, trend);
  });
}

}  // extern "C"
