// The one-sided trend, unweighted and weighted, through the prefix-end sweep (prefix_ends.h).
#include "trend/one_sided_trend.h"

#include <limits>

#include "trend/observation_weights.h"
#include "trend/prefix_ends.h"
#include "trend/short_trends.h"

namespace quillane {

namespace {

// The block's own entries and the series as it stands.
struct PlainRows {
  const double* c;
  const double* series;

  double read(std::int32_t i) const { return series[i]; }
  double value(double y) const { return y; }
  double diagonal(int slot, double) const { return c[slot]; }
  double single(double y) const { return y; }
  double three(double y0, double y1, double y2) const {
    return trendOfThree(c[HpfSlot::lambda], y0, y1, y2).x2;
  }
  double end(double, double swept) const { return swept; }
};

// weight is the scaled weight the arithmetic uses; weighted is whether the caller's weight is
// positive, which decides the prefixes' ends even where scaling by the whole series' largest
// weight takes a tiny weight below the smallest double.
struct WeightedSample {
  double weight, y, value;
  bool weighted;
};

// Diagonals and right-hand sides from the weights; counts the positive weights so far to tell
// the prefixes whose end is determined.
struct WeightedRows {
  const double* block;
  WeightedDiagonal diagonals;
  const double* series;
  const double* weights;
  double scale;  // surveyWeights' scale, applied to the block as well
  std::int32_t positive = 0;

  WeightedSample read(std::int32_t i) {
    const double weight = weights[i] * scale;
    const double y = series[i];
    const bool weighted = weights[i] > 0.0;
    positive += weighted ? 1 : 0;
    return {weight, y, weightedValue(weight, y), weighted};
  }
  double value(const WeightedSample& s) const { return s.value; }
  double diagonal(int slot, const WeightedSample& s) const {
    return diagonals.forSlot(slot, s.weight);
  }
  double single(const WeightedSample& s) const { return s.weighted ? s.y : undetermined(); }
  double three(const WeightedSample& s0, const WeightedSample& s1,
               const WeightedSample& s2) const {
    if (positive < 2) return end(s2, undetermined());
    const double samples[3] = {s0.y, s1.y, s2.y};
    const double sampleWeights[3] = {s0.weight, s1.weight, s2.weight};
    return weightedTrendOfThreeValues(block, samples, sampleWeights).x2;
  }
  double end(const WeightedSample& s, double swept) const {
    if (positive >= 2) return swept;
    return positive == 1 && s.weighted ? s.y : undetermined();
  }
  static double undetermined() { return std::numeric_limits<double>::quiet_NaN(); }
};

}  // namespace

void oneSidedTrend(const double* coefficientBlock, std::int32_t valueCount, const double* series,
                   double* trend) {
  if (valueCount < 1) return;
  PlainRows rows{coefficientBlock, series};
  sweepPrefixEnds(coefficientBlock, rows, valueCount, trend);
}

double oneSidedNextEnd(const double* coefficientBlock, ForwardSweep& sweep, double earlier,
                       double previous, double current, std::int32_t i) {
  const PlainRows rows{coefficientBlock, nullptr};
  const double swept = prefixEndStep(coefficientBlock, rows, sweep, previous, current, i);
  if (i == 1) return rows.single(current);
  if (i == 2) return rows.three(earlier, previous, current);
  return rows.end(current, swept);
}

void oneSidedWeightedTrend(const double* coefficientBlock, std::int32_t valueCount,
                           const double* series, const double* weights, double* trend) {
  if (valueCount < 1) return;
  const double scale = surveyWeights(valueCount, weights).scale;
  const ScaledBlock scaled(coefficientBlock, scale);
  WeightedRows rows{scaled.slots, WeightedDiagonal(scaled.slots), series, weights, scale};
  sweepPrefixEnds(scaled.slots, rows, valueCount, trend);
}

}  // namespace quillane
