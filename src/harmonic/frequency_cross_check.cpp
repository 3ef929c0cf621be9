// The cross-check of a harmonic's frequency (see the header for the rule in full).
//
// The periodogram of the centred residual on the padded grid is computed in the scratch array:
// the defined iteration has finished with it, and the restart writes it afresh. Untriggered
// harmonics cost one more sum in the fit; a triggered one adds the transform of K points and
// the restarted iteration.
#include "harmonic/frequency_cross_check.h"

#include "frame/c_math.h"
#include "harmonic/estimate_frequency.h"
#include "harmonic/periodogram_peak.h"

namespace quillane {
namespace {

constexpr double twoPi = 6.283185307179586;

bool isNaN(double x) { return x != x; }

}  // namespace

std::int64_t periodogramLength(std::int32_t valueCount, const CrossCheckRule& rule) {
  const std::int64_t least = static_cast<std::int64_t>(rule.padFactor) * valueCount;
  std::int64_t length = 2;
  while (length < least) length *= 2;
  return length;
}

CheckedHarmonic estimateCheckedHarmonic(const HarmonicWork& work, const CrossCheckRule& rule) {
  const HarmonicEstimate defined = estimateFrequency(work);
  CheckedHarmonic result{defined.iteration.passes, 0, false, defined.fit};
  const FitSummary& fit = defined.fit;
  const double omega = *work.frequency;
  if (!rule.enabled || defined.iteration.passes == 0) return result;
  if (!isNaN(omega) && fit.explained >= rule.poorShare * fit.residualVariance) return result;

  const std::int64_t length = periodogramLength(work.valueCount, rule);
  double* grid = work.scratch;
  for (std::int32_t j = 0; j < work.valueCount; ++j) {
    grid[j] = (work.series[j] - work.model[j]) - fit.meanResidual;
  }
  for (std::int64_t j = work.valueCount; j < length; ++j) grid[j] = 0.0;
  const PeriodogramPeak peak = periodogramPeak(grid, length);
  result.peakBin = peak.bin;

  const double atFrequency =
      isNaN(omega) ? 0.0 : fit.cosMoment * fit.cosMoment + fit.sinMoment * fit.sinMoment;
  const double w = work.invCount;
  if (peak.bin == 0 || !((peak.power * w) * w > (4.0 * rule.peakRatio) * atFrequency)) {
    return result;
  }

  const double definedCells[4] = {*work.frequency, *work.offset, *work.cosAmplitude,
                                  *work.sinAmplitude};
  const double peakFrequency =
      static_cast<double>(peak.bin) * (twoPi / static_cast<double>(length));
  const HarmonicEstimate restart = estimateFrequency(work, {2.0 * cosine(peakFrequency), 1});
  result.restartPasses = restart.iteration.passes;
  if (isNaN(omega) || restart.fit.explained > fit.explained) {
    result.restarted = true;
    result.fit = restart.fit;
  } else {
    *work.frequency = definedCells[0];
    *work.offset = definedCells[1];
    *work.cosAmplitude = definedCells[2];
    *work.sinAmplitude = definedCells[3];
  }
  return result;
}

}  // namespace quillane
