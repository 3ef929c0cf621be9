// The cross-check of a harmonic's frequency against the residual's periodogram.
//
// The frequency iteration started at omega = 0 can stop far from the residual's dominant
// frequency: after one pass when the first step is already within the tolerance (a long clean
// record), or at the first low-frequency local maximum of the periodogram (a noisy one). The
// cross-check leaves every harmonic alone whose fit explains a fair share of the residual, and
// otherwise restarts the same iteration at the periodogram's peak when that peak clearly
// dominates the periodogram at the frequency found.
#ifndef QUILLANE_HARMONIC_FREQUENCY_CROSS_CHECK_H
#define QUILLANE_HARMONIC_FREQUENCY_CROSS_CHECK_H

#include <cstdint>

#include "harmonic/fit_harmonic.h"
#include "harmonic/harmonic_work.h"

namespace quillane {

// The rule's constants. The model's are the defaults; other values serve studies only.
struct CrossCheckRule {
  double poorShare = 0.25;  // a fit explaining less than this share of V is looked at
  double peakRatio = 1.5;   // restart when the peak exceeds this multiple of I(omega)
  std::int32_t padFactor = 2;  // the periodogram grid: power of two >= padFactor N
  bool enabled = true;
};

// The number of points of the zero-padded periodogram grid for N samples: the smallest power
// of two that is at least padFactor N (and at least 2).
std::int64_t periodogramLength(std::int32_t valueCount, const CrossCheckRule& rule = {});

struct CheckedHarmonic {
  std::int32_t passes = 0;         // passes of the defined iteration
  std::int32_t restartPasses = 0;  // passes of the restarted iteration; 0 when none ran
  bool restarted = false;          // the harmonic kept is the restart's
  FitSummary fit{};                // the kept harmonic's fit
  std::int64_t peakBin = -1;       // the periodogram peak of step 2; -1 when none was formed
};

// estimateFrequency with the cross-check; the cells hold the harmonic kept. work.scratch must
// hold periodogramLength(N, rule) doubles. Requires N >= 2.
//
// After the defined iteration (from alpha = 2) and its fit, with V, R, Q and P of the fit:
//   1. Nothing more when no pass ran, or when omega is a number and R >= poorShare V.
//   2. Otherwise d[j] = (series[j] - model[j]) - ebar for j < N, zero up to the grid length K,
//      and its periodogram peak (periodogramPeak: bin k, power 4 |X[k]|^2).
//   3. I = Q Q + P P (0 when omega is NaN). Restart only when k > 0 and
//      (power w) w > (4 peakRatio) I, w = 1/N.
//   4. The restart: omega_k = k (2 pi / K) with 2 pi the double 6.283185307179586, and the same
//      iteration from alpha = 2 cos(omega_k) (the C library's cosine) with at least one pass,
//      then the fit at its frequency.
//   5. The restart's harmonic is kept when the defined omega was NaN or its R is larger than
//      the defined R; otherwise the cells get the defined harmonic back.
CheckedHarmonic estimateCheckedHarmonic(const HarmonicWork& work, const CrossCheckRule& rule = {});

}  // namespace quillane

#endif  // QUILLANE_HARMONIC_FREQUENCY_CROSS_CHECK_H
