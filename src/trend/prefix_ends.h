// The last trend value of every prefix series[0 .. i] in one forward sweep.
//
// The system of the prefix of m = i + 1 values shares its rows 0 .. i-2 with the system of any
// longer series; only its last two rows differ (band_assembly.h): row i-1 takes the near-edge
// diagonal, the edge coupling and no second coupling, row i the edge diagonal and no couplings.
// The last trend value of a system is its last forward value w[m-1] (no back substitution
// reaches it). So one sweep runs down the long system's rows, and at each i the two edge rows
// are finished off from the state after row i-2, on copies, giving w[i] of the prefix: the same
// operations in the same order as the prefix's own solve, so the same bits, for every m >= 4.
// The prefixes of one, two and three values are solved in closed form (short_trends.h), as the
// solve of that length does.
// Cost per sample: one long row (three divisions) and the two edge rows (three divisions; the
// second coupling of each edge row is 0, so their beta and the last row's alpha are never needed).
#ifndef QUILLANE_TREND_PREFIX_ENDS_H
#define QUILLANE_TREND_PREFIX_ENDS_H

#include <cstdint>

#include "trend/band_assembly.h"
#include "trend/hpf_coefficients.h"
#include "trend/pentadiagonal_steps.h"

namespace quillane {

// w of the last row of the system whose rows before the last two left `state`, whose row m-2
// has diagonal nearD, coupling nearE and right-hand side nearY, and whose row m-1 has diagonal
// edgeD and right-hand side edgeY: ForwardSweep::row applied twice, less the unused divisions.
inline double prefixEnd(const ForwardSweep& state, double nearD, double nearE, double nearY,
                        double edgeD, double edgeY) {
  const FactorSweep& f = state.factor;
  const double z1 = (nearD - f.g * f.alpha1) - f.f2 * f.beta2;
  const double alpha = (nearE - f.g * f.beta1) / z1;
  const double w1 = ((nearY - f.f2 * state.w2) - f.g * state.w1) / z1;
  const double g = nearE - f.alpha1 * f.f1;
  // Row m-1 sees f2 = f1, beta2 = beta1, w2 = w1 of the state and the row just finished.
  const double z2 = (edgeD - g * alpha) - f.f1 * f.beta1;
  return ((edgeY - f.f1 * state.w1) - g * w1) / z2;
}

// Writes trend[0 .. n-1] (n >= 1). Rows supplies, for one sample read once:
//   Sample read(i)                 the only read of sample i (series[i], weights[i], ...)
//   double value(sample)           its right-hand side
//   double diagonal(slot, sample)  its diagonal entry in a row that takes `slot`
//   double single(sample)          trend[0] and trend[1], the ends of the prefixes of one and
//                                  two values (no second difference: the sample itself)
//   double three(s0, s1, s2)       trend[2], the end of the three-value prefix (short_trends.h)
//   double end(sample, swept)      trend[i] for i >= 3 from the swept end value
// Sample i is read before trend[i] is written and never again, so trend may be an input array.
// Row j of the long system into `sweep` (sample j its row's), for the prefixes longer than
// j + 1 values. The long row's kind changes only at rows 0 and 1, so its tests are predicted.
template <class Rows, class Sample>
inline void sweepLongRow(const double* c, const Rows& rows, ForwardSweep& sweep,
                         const Sample& sample, std::int32_t j) {
  const int longSlot = j < 2 ? longRowDiagonalSlot(j) : HpfSlot::innerDiagonal;
  double alpha, beta, w;
  sweep.row(rows.diagonal(longSlot, sample), longRowCoupling(c, j), c[HpfSlot::lambda],
            rows.value(sample), alpha, beta, w);
}

// One sample of the sweep from i >= 3 on: the end value of the prefix that ends with `current`
// (sample i, `previous` being sample i - 1), then row i - 1 of the long system, for the
// prefixes after this one. The batch sweep and the streaming state both take this step.
template <class Rows, class Sample>
inline double prefixEndStep(const double* c, const Rows& rows, ForwardSweep& sweep,
                            const Sample& previous, const Sample& current, std::int32_t i) {
  const double swept =
      prefixEnd(sweep, rows.diagonal(HpfSlot::nearEdgeDiagonal, previous),
                c[HpfSlot::edgeCoupling], rows.value(previous),
                rows.diagonal(HpfSlot::edgeDiagonal, current), rows.value(current));
  sweepLongRow(c, rows, sweep, previous, i - 1);
  return swept;
}

template <class Rows>
void sweepPrefixEnds(const double* c, Rows& rows, std::int32_t n, double* trend) {
  const auto first = rows.read(0);
  trend[0] = rows.single(first);
  if (n < 2) return;
  // Rows 0 and 1 of the long system, which every prefix of four or more values shares; the
  // prefixes of two and three values end in their closed forms.
  ForwardSweep sweep;
  sweepLongRow(c, rows, sweep, first, 0);
  const auto second = rows.read(1);
  trend[1] = rows.single(second);
  if (n < 3) return;
  sweepLongRow(c, rows, sweep, second, 1);
  auto previous = rows.read(2);
  trend[2] = rows.three(first, second, previous);
  // One loop, so that the whole step is inlined and the sweep's state stays in registers.
  for (std::int32_t i = 3; i < n; ++i) {
    const auto current = rows.read(i);
    trend[i] = rows.end(current, prefixEndStep(c, rows, sweep, previous, current, i));
    previous = current;
  }
}

}  // namespace quillane

#endif  // QUILLANE_TREND_PREFIX_ENDS_H
