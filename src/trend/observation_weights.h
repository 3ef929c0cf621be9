// Observation weights of the weighted trend: minimise sum w_i (y_i - x_i)^2 + lambda sum (second
// differences of x)^2, whose system is the trend filter's with the unit diagonal replaced by the
// weights, W + lambda K'K (up to three values see short_trends.h).
//
// The diagonals are formed from slots 0 (lambda) and 4 (-4 lambda) of the block in the order
// the block's own diagonal slots were formed, with the weight where the block adds 1:
//   edge       lambda + w                  (slot 1 is lambda + 1)
//   near edge  w + (4 lambda + lambda)     (slot 5 is 1 + (4 lambda + lambda))
//   inner      lambda + (w + 5 lambda)     (slot 6 is lambda + slot 5)
// so weight 1 rebuilds slots 1, 5 and 6 bit for bit from any block whose diagonal slots were
// formed that way, and the weighted trend with unit weights is the unweighted one. Slots 1, 5
// and 6 themselves are never read. The couplings are slots 2, 4 and 0 as they stand.
//
// The right-hand side is w_i y_i; a weight of zero gives 0 without y_i entering the arithmetic,
// so a NaN or infinity at a missing value does not spread.
#ifndef QUILLANE_TREND_OBSERVATION_WEIGHTS_H
#define QUILLANE_TREND_OBSERVATION_WEIGHTS_H

#include <cstdint>
#include <limits>

#include "trend/hpf_coefficients.h"

namespace quillane {

enum class WeightCheck {
  usable,          // every weight finite and >= 0, at least two of them > 0
  outsideRange,    // a weight negative, infinite or NaN
  tooFewPositive,  // all weights in range, fewer than two > 0
  unresolved,      // usable weights too small beside lambda for the solve to resolve the trend
};

// What the weighted solves take from a first look at the weights.
//   scale: the power of two that the weights and lambda are multiplied by together when the
//   largest weight lies outside [2^-64, 2^64] (1 otherwise): it brings that weight into [1, 2)
//   (into [2, 4) at DBL_MAX, since the scale is a normal power of two),
//   so that neither the weights nor the products formed with them overflow or fall into the
//   subnormal range. The minimiser of sum w (y - x)^2 + lambda P(x) is the same for s w and
//   s lambda, and a scaling by a power of two is exact, so the solve gives the bits it would
//   give unscaled wherever that did not overflow or underflow.
//   missingValueWeights: every weight is 0 or 1, the weights of a series with missing values,
//   whose trend is HPFDLL's system with rows left out and keeps its conditioning rules.
struct WeightSurvey {
  double scale = 1.0;
  bool missingValueWeights = true;
};
WeightSurvey surveyWeights(std::int32_t n, const double* weights);

// A copy of the block's slots 0, 2 and 4 (the ones the weighted solves read) times scale.
struct ScaledBlock {
  double slots[7];
  ScaledBlock(const double* block, double scale);
};

// The forward sweep's pivot z of a row against the row's diagonal d: a pivot at 2^-40 d or
// below (or not positive, or NaN) means cancellation has taken all but about 12 bits of the
// row, and the trend, whose rounding error grows as eps d / z, cannot be resolved. A symmetric
// positive definite matrix has d / z below its condition number, so this refuses only systems
// whose condition exceeds 2^40 (two weights of 1e-10 at lambda 1649 among zeros, say).
inline bool pivotResolved(double pivot, double diagonal) { return pivot > diagonal * 0x1p-40; }

// The check of weights taken one at a time, without branches, so that it can ride along a
// pass that reads the weights anyway.
class WeightTally {
 public:
  void add(double w) {
    // NaN fails every comparison, so it is out of range.
    const bool inRange = w >= 0.0 && w <= std::numeric_limits<double>::max();
    outOfRange_ |= static_cast<unsigned>(!inRange);
    positive_ += static_cast<std::int32_t>(w > 0.0);
  }
  std::int32_t positive() const { return positive_; }
  WeightCheck result() const {
    if (outOfRange_ != 0) return WeightCheck::outsideRange;
    if (positive_ < 2) return WeightCheck::tooFewPositive;
    return unresolved_ != 0 ? WeightCheck::unresolved : WeightCheck::usable;
  }
  // A row of the sweep whose pivot cancelled (pivotResolved).
  void addPivot(double pivot, double diagonal) {
    unresolved_ |= static_cast<unsigned>(!pivotResolved(pivot, diagonal));
  }

 private:
  std::int32_t positive_ = 0;
  unsigned outOfRange_ = 0;
  unsigned unresolved_ = 0;
};

// Reads weights[0 .. n-1]; n < 0 counts as no weights.
WeightCheck checkWeights(std::int32_t n, const double* weights);

struct WeightedDiagonal {
  double lambda;
  double fiveLambda;

  explicit WeightedDiagonal(const double* block)
      : lambda(block[HpfSlot::lambda]),
        fiveLambda(-block[HpfSlot::innerCoupling] + block[HpfSlot::lambda]) {}

  double edge(double w) const { return lambda + w; }
  double nearEdge(double w) const { return w + fiveLambda; }
  double inner(double w) const { return lambda + (w + fiveLambda); }

  double forSlot(int slot, double w) const {
    if (slot == HpfSlot::edgeDiagonal) return edge(w);
    if (slot == HpfSlot::nearEdgeDiagonal) return nearEdge(w);
    return inner(w);
  }
};

// The product is formed either way and then dropped where the weight is 0, so the selection
// needs no branch; what a dropped product held never reaches the result.
inline double weightedValue(double weight, double value) {
  const double product = weight * value;
  return weight > 0.0 ? product : 0.0;
}

}  // namespace quillane

#endif  // QUILLANE_TREND_OBSERVATION_WEIGHTS_H
