// Smoothing weight of the Hodrick-Prescott filter from a cut-off period:
//
//   lambda = 1 / (16 sin^4(pi / period)),
//
// the weight at which the filter's steady-state gain for a cycle of that period is one half.
// The order below fixes the last bits every trend depends on: the reciprocal of the period is
// multiplied by pi (pi is not divided by the period), the fourth power is the square of the
// square, and the band values are built from lambda by exact doublings and two rounded sums.
// A negative period gives the block of its magnitude (the sign cancels in the fourth power);
// period 0 gives NaN throughout.
#include "trend/hpf_coefficients.h"

#include "frame/c_math.h"

namespace quillane {

double hpfLambda(std::int32_t period) {
  const double pi = 3.141592653589793;
  const double reciprocal = 1.0 / static_cast<double>(period);
  const double angle = reciprocal * pi;
  const double s = sine(angle);
  double fourthPower = s * s;
  fourthPower = fourthPower * fourthPower;
  return 0.0625 / fourthPower;
}

void fillHpfCoefficientsFromLambda(double lambda, double* block) {
  block[HpfSlot::lambda] = lambda;
  block[HpfSlot::edgeDiagonal] = lambda + 1.0;
  block[HpfSlot::edgeCoupling] = (0.0 - lambda) - lambda;
  block[HpfSlot::innerCoupling] = block[HpfSlot::edgeCoupling] + block[HpfSlot::edgeCoupling];
  // 4 lambda + lambda is rounded before the 1 is added; slot 6 then builds on slot 5.
  block[HpfSlot::nearEdgeDiagonal] = 1.0 + (-block[HpfSlot::innerCoupling] + lambda);
  block[HpfSlot::innerDiagonal] = lambda + block[HpfSlot::nearEdgeDiagonal];
}

void fillHpfCoefficients(std::int32_t period, double* block) {
  fillHpfCoefficientsFromLambda(hpfLambda(period), block);
}

}  // namespace quillane
