// Where the entries of row j of the trend filter's n-row system come from: which coefficient
// slot its diagonal takes, and its two couplings, for n >= 4 (up to three values the trend is
// solved in closed form, short_trends.h). Where the edge rows meet (n = 4) row n-2 takes the
// near-edge diagonal before row 1 is looked at; both are the near-edge slot.
//
// A system whose rows 0 .. m-3 are those of a longer system (every prefix of a series, the
// one-sided trend's view) differs from it only in its last two rows, which take the near-edge
// diagonal and edge coupling (row m-2) and the edge diagonal with no couplings (row m-1);
// longRowDiagonalSlot and longRowCoupling give the rows a prefix shares with every longer one.
#ifndef QUILLANE_TREND_BAND_ASSEMBLY_H
#define QUILLANE_TREND_BAND_ASSEMBLY_H

#include <cstdint>

#include "trend/hpf_coefficients.h"

namespace quillane {

inline int assembledDiagonalSlot(std::int32_t n, std::int32_t j) {
  if (j == n - 2) return HpfSlot::nearEdgeDiagonal;
  if (j == n - 1) return HpfSlot::edgeDiagonal;
  if (j == 1) return HpfSlot::nearEdgeDiagonal;
  if (j >= 1) return HpfSlot::innerDiagonal;
  return HpfSlot::edgeDiagonal;
}

// A[j][j+1]: the edge coupling at rows 0 and n-2, the inner one between, 0 in the last row.
inline double assembledCoupling(const double* c, std::int32_t n, std::int32_t j) {
  if (j == n - 1) return 0.0;
  if (j == n - 2 || j == 0) return c[HpfSlot::edgeCoupling];
  return c[HpfSlot::innerCoupling];
}

// A[j][j+2]: lambda, except 0 in the last two rows.
inline double assembledSecondCoupling(const double* c, std::int32_t n, std::int32_t j) {
  return j >= n - 2 ? 0.0 : c[HpfSlot::lambda];
}

// Calls edgeRow(j) for the rows that go through the rules above (0, 1, n-2, n-1) and
// innerRow(j) for rows 2 .. n-3, which all take the inner entries, in ascending order of j.
template <class EdgeRow, class InnerRow>
void walkAssembledRows(std::int32_t n, EdgeRow&& edgeRow, InnerRow&& innerRow) {
  const std::int32_t innerEnd = n - 2;
  const std::int32_t head = innerEnd < 2 ? innerEnd : 2;
  for (std::int32_t j = 0; j < head; ++j) edgeRow(j);
  for (std::int32_t j = head; j < innerEnd; ++j) innerRow(j);
  for (std::int32_t j = innerEnd < 0 ? 0 : innerEnd; j < n; ++j) edgeRow(j);
}

// Row j of a system that has at least j + 3 rows.
inline int longRowDiagonalSlot(std::int32_t j) {
  return j == 0 ? HpfSlot::edgeDiagonal
                : (j == 1 ? HpfSlot::nearEdgeDiagonal : HpfSlot::innerDiagonal);
}
inline double longRowCoupling(const double* c, std::int32_t j) {
  return j == 0 ? c[HpfSlot::edgeCoupling] : c[HpfSlot::innerCoupling];
}

}  // namespace quillane

#endif  // QUILLANE_TREND_BAND_ASSEMBLY_H
