// Least-squares fit of one sinusoid and a constant at a given frequency:
//   e[i] ~ m + a cos(i omega) + b sin(i omega),  i = 0 .. N-1,  e = series - model.
//
// Eight sums over i in ascending order become means by multiplying with 1/N. With the centred
// moments A = cov(s, c), B = var(s), D = var(c), P = cov(s, e), Q = cov(c, e) and the reciprocal
// r = 1 / (A^2 - D B) of the negated determinant:
//   a = (P A - B Q) r,  b = (A Q - D P) r,  m = (mean e - mean c a) - mean s b,
// written in that order, m from the two values just written. At omega exactly 0 the fit is the
// mean residual with zero amplitudes. A singular system (N = 1, N = 2 up to rounding) or a NaN
// frequency gives infinities or NaN, unchecked.
//
// Beside the three cells the fit reports how well it explains the residual, for the
// cross-check of the frequency: one more sum, of e^2, gives the residual's centred mean square
// V = w sum e^2 - ebar ebar, and the fit's explained mean square is R = a Q + b P (0 at omega 0).
#include "harmonic/fit_harmonic.h"

#include "frame/c_math.h"

namespace quillane {

FitSummary fitHarmonic(HarmonicWork work) {
  const std::int32_t n = work.valueCount;
  const double omega = *work.frequency;
  double sumC = 0.0, sumS = 0.0, sumCC = 0.0, sumSS = 0.0, sumSC = 0.0;
  double sumE = 0.0, sumEE = 0.0, sumCE = 0.0, sumSE = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * omega;
    const double c = cosine(t);
    const double s = sine(t);
    const double e = work.series[i] - work.model[i];
    sumC = sumC + c;
    sumS = sumS + s;
    sumCC = sumCC + c * c;
    sumSS = sumSS + s * s;
    sumSC = sumSC + s * c;
    sumE = sumE + e;
    sumEE = sumEE + e * e;
    sumCE = sumCE + c * e;
    sumSE = sumSE + s * e;
  }
  const double w = work.invCount;
  const double meanC = w * sumC, meanS = w * sumS;
  const double meanCC = w * sumCC, meanSS = w * sumSS, meanSC = w * sumSC;
  const double meanE = w * sumE, meanCE = w * sumCE, meanSE = w * sumSE;
  const double meanEE = w * sumEE;
  const double p = meanSE - meanE * meanS;
  const double q = meanCE - meanE * meanC;
  FitSummary summary{meanE, meanEE - meanE * meanE, q, p, 0.0};

  if (omega == 0.0) {
    *work.offset = meanE;
    *work.cosAmplitude = 0.0;
    *work.sinAmplitude = 0.0;
    return summary;
  }
  const double a = meanSC - meanS * meanC;
  const double b = meanSS - meanS * meanS;
  const double d = meanCC - meanC * meanC;
  const double r = 1.0 / (a * a - d * b);
  const double cosAmplitude = (p * a - b * q) * r;
  *work.cosAmplitude = cosAmplitude;
  const double sinAmplitude = (a * q - d * p) * r;
  *work.sinAmplitude = sinAmplitude;
  *work.offset = (meanE - meanC * cosAmplitude) - meanS * sinAmplitude;
  summary.explained = cosAmplitude * q + sinAmplitude * p;
  return summary;
}

}  // namespace quillane
