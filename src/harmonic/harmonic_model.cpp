// The harmonic model: the series as its mean plus `harmonics` sinusoids found in turn. Each
// harmonic is estimated and fitted on what the model does not yet explain, then added to the
// model at every index:
//   model[k] <- (sin(k omega) b + (cos(k omega) a + m)) + model[k],
// the cosine term plus the constant first, the sine term next, the previous model value last.
// The mean is the sum times 1/N, not the sum over N. Each harmonic's frequency is
// cross-checked against the residual's periodogram (frequency_cross_check.h), whose grid lives
// in the scratch array, so the scratch array is obtained at the grid's length.
#include "harmonic/harmonic_model.h"

#include <limits>

#include "frame/working_storage.h"
#include "harmonic/harmonic_term.h"
#include "harmonic/harmonic_work.h"

namespace quillane {
namespace {

void addHarmonic(std::int32_t n, double omega, double m, double a, double b, double* model) {
  for (std::int32_t k = 0; k < n; ++k) {
    model[k] = addHarmonicTerm(static_cast<double>(k), omega, m, a, b, model[k]);
  }
}

}  // namespace

double seriesMean(std::int32_t valueCount, const double* series) {
  double sum = 0.0;
  for (std::int32_t k = 0; k < valueCount; ++k) {
    sum = sum + series[k];
  }
  return sum * (1.0 / static_cast<double>(valueCount));
}

std::int64_t harmonicScratchLength(std::int32_t valueCount, std::int32_t harmonics,
                                   const CrossCheckRule& rule) {
  if (harmonics <= 0 || valueCount < 2) return valueCount;
  return periodogramLength(valueCount, rule);
}

namespace {

void buildHarmonicModelOn(std::int32_t valueCount, std::int32_t harmonics, double tolerance,
                          const double* series, double* model, HarmonicTrace* traces,
                          bool addLast, const CrossCheckRule& rule, const HarmonicPoll* poll,
                          double* scratch, double* frequency, double* offset,
                          double* cosAmplitude, double* sinAmplitude) {
  const double invCount = 1.0 / static_cast<double>(valueCount);
  const double mean = seriesMean(valueCount, series);
  for (std::int32_t k = 0; k < valueCount; ++k) {
    model[k] = mean;
  }
  if (harmonics <= 0 || valueCount == 0) {
    return;
  }
  // One sample cannot carry a harmonic (the fit's system is singular): the model is the NaN of
  // a failed fit, and nothing past element 0 is read or written.
  if (valueCount == 1) {
    model[0] = std::numeric_limits<double>::quiet_NaN();
    return;
  }

  const HarmonicWork work{valueCount, invCount,     tolerance,    harmonics,
                          frequency,  offset,       cosAmplitude, sinAmplitude,
                          scratch,    series,       model,        poll};
  for (std::int32_t h = 0; h < harmonics; ++h) {
    if (poll != nullptr) poll->check();
    const CheckedHarmonic check = estimateCheckedHarmonic(work, rule);
    if (traces != nullptr) {
      traces[h] = {*frequency, *offset, *cosAmplitude, *sinAmplitude, check};
    }
    if (addLast || h + 1 < harmonics) {
      addHarmonic(valueCount, *frequency, *offset, *cosAmplitude, *sinAmplitude, model);
    }
  }
}

}  // namespace

void buildHarmonicModel(std::int32_t valueCount, std::int32_t harmonics, double tolerance,
                        const double* series, double* model, HarmonicTrace* traces,
                        const CrossCheckRule& rule, const HarmonicPoll* poll) {
  // Five blocks, as this storage has always been obtained for calculateQuillaneDll.
  WorkingStorage<5> storage;
  double* scratch = storage.obtain(harmonicScratchLength(valueCount, harmonics, rule));
  double* frequency = storage.obtain(1);
  double* offset = storage.obtain(1);
  double* cosAmplitude = storage.obtain(1);
  double* sinAmplitude = storage.obtain(1);
  buildHarmonicModelOn(valueCount, harmonics, tolerance, series, model, traces, true, rule, poll,
                       scratch, frequency, offset, cosAmplitude, sinAmplitude);
}

void buildHarmonicModelIn(const HarmonicModelStorage& storage, std::int32_t valueCount,
                          std::int32_t harmonics, double tolerance, const double* series,
                          double* model, HarmonicTrace* traces, bool addLast,
                          const CrossCheckRule& rule, const HarmonicPoll* poll) {
  double* cells = storage.cells;
  buildHarmonicModelOn(valueCount, harmonics, tolerance, series, model, traces, addLast, rule,
                       poll, storage.scratch, cells, cells + 1, cells + 2, cells + 3);
}

}  // namespace quillane
