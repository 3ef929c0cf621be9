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

// weight is the scaled weight the sweep uses, given the caller's. The caller's weight decides
// the prefixes' ends (a scale set by the whole series' largest weight can take a tiny one below
// the smallest double) and feeds the three-value prefix, which quillane_hp_trend_weighted of
// three values forms unscaled from the caller's block.
struct WeightedSample {
  double weight, y, value, given;
};

// Diagonals and right-hand sides from the weights; counts the positive weights so far to tell
// the prefixes whose end is determined.
struct WeightedRows {
  const double* block;  // the caller's, for the three-value prefix
  WeightedDiagonal diagonals;
  const double* series;
  const double* weights;
  double scale;  // surveyWeights' scale, applied to the block as well
  std::int32_t positive = 0;

  WeightedSample read(std::int32_t i) {
    const double weight = weights[i] * scale;
    const double y = series[i];
    positive += weights[i] > 0.0 ? 1 : 0;
    // A positive weight that scaling took below the smallest double still reads its value, so
    // a NaN there spreads as it does at any positive weight.
    const double value = weights[i] > 0.0 ? weight * y : 0.0;
    return {weight, y, value, weights[i]};
  }
  double value(const WeightedSample& s) const { return s.value; }
  double diagonal(int slot, const WeightedSample& s) const {
    return diagonals.forSlot(slot, s.weight);
  }
  double single(const WeightedSample& s) const { return s.given > 0.0 ? s.y : undetermined(); }
  double three(const WeightedSample& s0, const WeightedSample& s1,
               const WeightedSample& s2) const {
    if (positive < 2) return end(s2, undetermined());
    const double samples[3] = {s0.y, s1.y, s2.y};
    const double sampleWeights[3] = {s0.given, s1.given, s2.given};
    return weightedTrendOfThreeValues(block, samples, sampleWeights).x2;
  }
  double end(const WeightedSample& s, double swept) const {
    if (positive >= 2) return swept;
    return positive == 1 && s.given > 0.0 ? s.y : undetermined();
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
  if (i < 3) {
    sweepLongRow(coefficientBlock, rows, sweep, previous, i - 1);
    return i == 1 ? rows.single(current) : rows.three(earlier, previous, current);
  }
  return rows.end(current, prefixEndStep(coefficientBlock, rows, sweep, previous, current, i));
}

void oneSidedWeightedTrend(const double* coefficientBlock, std::int32_t valueCount,
                           const double* series, const double* weights, double* trend) {
  if (valueCount < 1) return;
  const double scale = surveyWeights(valueCount, weights).scale;
  const ScaledBlock scaled(coefficientBlock, scale);
  WeightedRows rows{coefficientBlock, WeightedDiagonal(scaled.slots), series, weights, scale};
  sweepPrefixEnds(scaled.slots, rows, valueCount, trend);
}

}  // namespace quillane
