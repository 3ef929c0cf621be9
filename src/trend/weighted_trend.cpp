// The weighted trend: the trend solve's sweep with the diagonal and right-hand side of each row
// formed from its weight (observation_weights.h), the couplings as the band assembly places
// them, then the same back substitution; up to three values take the closed forms of
// short_trends.h.
#include "trend/weighted_trend.h"

#include <array>

#include "trend/band_assembly.h"
#include "trend/banded_solve.h"
#include "trend/hpf_coefficients.h"
#include "trend/observation_weights.h"
#include "trend/pentadiagonal_steps.h"
#include "trend/short_trends.h"

namespace quillane {

namespace {

// The sweep checks the weights as it reads them (the tally adds nothing to the dependency
// chain the sweep is bound by), so they are read once.
// The weights and the block scaled together (surveyWeights); the tally sees each weight as
// given and, unless the weights are those of missing values, each row's pivot.
WeightCheck sweepWeighted(const double* block, std::int32_t n, const double* series,
                          const double* weights, double* w, double* alpha, double* beta) {
  const WeightSurvey survey = surveyWeights(n, weights);
  const double scale = survey.scale;
  const ScaledBlock scaled(block, scale);
  const double* c = scaled.slots;
  const WeightedDiagonal diagonals(c);
  ForwardSweep sweep;
  WeightTally tally;
  const auto row = [&](std::int32_t j, double diagonal, double e, double f, double weight) {
    sweep.row(diagonal, e, f, weightedValue(weight, series[j]), alpha[j], beta[j], w[j]);
    if (!survey.missingValueWeights) tally.addPivot(sweep.pivot, diagonal);
  };
  const auto edgeRow = [&](std::int32_t j) {
    tally.add(weights[j]);
    const double weight = weights[j] * scale;
    row(j, diagonals.forSlot(assembledDiagonalSlot(n, j), weight), assembledCoupling(c, n, j),
        assembledSecondCoupling(c, n, j), weight);
  };
  const double e = c[HpfSlot::innerCoupling];
  const double f = c[HpfSlot::lambda];
  walkAssembledRows(n, edgeRow, [&](std::int32_t j) {
    tally.add(weights[j]);
    const double weight = weights[j] * scale;
    row(j, diagonals.inner(weight), e, f, weight);
  });
  return tally.result();
}

}  // namespace

WeightCheck weightedTrendInBands(const double* coefficientBlock, std::int32_t valueCount,
                                 const double* series, const double* weights, double* trend,
                                 TrendBands bands) {
  WeightCheck check = WeightCheck::tooFewPositive;
  solveInBands(
      valueCount, bands, trend,
      [&](double* w, double* alpha, double* beta) {
        check = sweepWeighted(coefficientBlock, valueCount, series, weights, w, alpha, beta);
        return check == WeightCheck::usable;
      },
      [&] {
        check = checkWeights(valueCount, weights);
        if (check != WeightCheck::usable) return false;
        weightedShortTrend(coefficientBlock, valueCount, series, weights, trend);
        return true;
      });
  return check;
}

WeightCheck weightedTrend(const double* coefficientBlock, std::int32_t valueCount,
                          const double* series, const double* weights, double* trend,
                          double* workspace) {
  const std::array<std::int64_t, 3> counts = {valueCount, valueCount, valueCount};
  WorkingStorage<1> storage;
  if (workspace == nullptr) workspace = storage.obtain(totalDoubles(counts));
  return weightedTrendInBands(coefficientBlock, valueCount, series, weights, trend,
                              bandsIn(workspace, valueCount));
}

}  // namespace quillane
