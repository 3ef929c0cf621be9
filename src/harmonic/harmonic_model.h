#ifndef QUILLANE_HARMONIC_HARMONIC_MODEL_H
#define QUILLANE_HARMONIC_HARMONIC_MODEL_H

#include <cstdint>

#include "harmonic/frequency_cross_check.h"

namespace quillane {

// What the model builder found for one harmonic: the frequency, constant and amplitudes added
// to the model, and how the cross-check went.
struct HarmonicTrace {
  double frequency;
  double offset;
  double cosAmplitude;
  double sinAmplitude;
  CheckedHarmonic check;
};

// The model's mean: the sum in ascending order times 1/N (NaN for N = 0).
double seriesMean(std::int32_t valueCount, const double* series);

// The number of doubles of the scratch array: N for no harmonic (or N < 2), else the
// periodogram grid, which is never shorter than N.
std::int64_t harmonicScratchLength(std::int32_t valueCount, std::int32_t harmonics,
                                   const CrossCheckRule& rule = {});

// The harmonic model of calculateQuillaneDll, with the same contract: obtains the working
// storage, then writes the model. When traces is not null it receives one record for each
// harmonic fitted (room for `harmonics` records). The rule is the model's unless a study
// asks for another. With a poll, the model may stop part-way (HarmonicStopped, see
// harmonic_work.h), model then holding the harmonics fitted so far.
void buildHarmonicModel(std::int32_t valueCount, std::int32_t harmonics, double tolerance,
                        const double* series, double* model, HarmonicTrace* traces = nullptr,
                        const CrossCheckRule& rule = {}, const HarmonicPoll* poll = nullptr);

// Where the model builder works: `scratch` of harmonicScratchLength doubles and the four
// cells of the harmonic being fitted (frequency, offset, cosine and sine amplitude).
struct HarmonicModelStorage {
  double* scratch;
  double* cells;
};

// buildHarmonicModel in storage the caller has obtained (in one block with its own, say).
// With addLast false the last harmonic is fitted and traced but not added to the model: for a
// caller that writes the whole model afresh from the traces or a refinement of them. The
// harmonics before it, on whose residual the last one is fitted, are added as always, so the
// traces are those of buildHarmonicModel to the bit.
void buildHarmonicModelIn(const HarmonicModelStorage& storage, std::int32_t valueCount,
                          std::int32_t harmonics, double tolerance, const double* series,
                          double* model, HarmonicTrace* traces, bool addLast = true,
                          const CrossCheckRule& rule = {}, const HarmonicPoll* poll = nullptr);

}  // namespace quillane

#endif  // QUILLANE_HARMONIC_HARMONIC_MODEL_H
