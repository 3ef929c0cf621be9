#ifndef QUILLANE_TREND_SOLVE_HPF_H
#define QUILLANE_TREND_SOLVE_HPF_H

#include <cstdint>

namespace quillane {

// Solves (I + lambda K'K) trend = series for the matrix whose band values `coefficientBlock`
// holds (slots 0, 1, 2, 4, 5, 6 read, nothing written). Reads series[0 .. valueCount-1] in full
// before writing trend[0 .. valueCount-1], so trend may be series. valueCount 1 to 3 takes the
// closed forms of short_trends.h (1 or 2: a copy); 0 writes nothing; the working storage
// (three arrays of valueCount doubles) is obtained first, so a negative count throws
// std::bad_alloc.
void solveHPF(const double* coefficientBlock, std::int32_t valueCount, const double* series,
              double* trend);

}  // namespace quillane

#endif  // QUILLANE_TREND_SOLVE_HPF_H
