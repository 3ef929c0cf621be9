// The weighted trend: the trend solve's sweep with the diagonal and right-hand side of each row
// formed from its weight (observation_weights.h), the couplings as the band assembly places
// them, then the same back substitution.
#include "trend/weighted_trend.h"

#include "trend/band_assembly.h"
#include "trend/banded_solve.h"
#include "trend/hpf_coefficients.h"
#include "trend/observation_weights.h"
#include "trend/pentadiagonal_steps.h"

namespace quillane {

namespace {

// The sweep checks the weights as it reads them (the tally adds nothing to the dependency
// chain the sweep is bound by), so they are read once.
WeightCheck sweepWeighted(const double* c, std::int32_t n, const double* series,
                          const double* weights, double* w, double* alpha, double* beta) {
  const WeightedDiagonal diagonals(c);
  ForwardSweep sweep;
  WeightTally tally;
  const auto edgeRow = [&](std::int32_t j) {
    const double weight = weights[j];
    tally.add(weight);
    sweep.row(diagonals.forSlot(assembledDiagonalSlot(n, j), weight), assembledCoupling(c, n, j),
              assembledSecondCoupling(c, n, j), weightedValue(weight, series[j]), alpha[j],
              beta[j], w[j]);
  };
  const double e = c[HpfSlot::innerCoupling];
  const double f = c[HpfSlot::lambda];
  walkAssembledRows(n, edgeRow, [&](std::int32_t j) {
    const double weight = weights[j];
    tally.add(weight);
    sweep.row(diagonals.inner(weight), e, f, weightedValue(weight, series[j]), alpha[j], beta[j],
              w[j]);
  });
  return tally.result();
}

}  // namespace

WeightCheck weightedTrend(const double* coefficientBlock, std::int32_t valueCount,
                          const double* series, const double* weights, double* trend,
                          double* workspace) {
  WeightCheck check = WeightCheck::tooFewPositive;
  solveThroughBands(
      valueCount, trend,
      [&](double* w, double* alpha, double* beta) {
        check = sweepWeighted(coefficientBlock, valueCount, series, weights, w, alpha, beta);
        return check == WeightCheck::usable;
      },
      workspace);
  return check;
}

}  // namespace quillane
