// The harmonic model's internal routines and the work record they hand to one another.
#ifndef QUILLANE_HARMONIC_HARMONIC_WORK_H
#define QUILLANE_HARMONIC_HARMONIC_WORK_H

#include <cstdint>

namespace quillane {

// Filled once per call by calculateQuillaneDll and passed by value. It owns nothing: results
// travel through the four cells and the arrays it points to, never back through the record.
struct HarmonicWork {
  std::int32_t valueCount;  // N samples in series, model and scratch
  double invCount;          // 1/N, formed once; means are sums times this, never sums over N
  double tolerance;         // bound on the change of the filter coefficient between passes
  std::int32_t harmonics;   // number of harmonics the export fits
  double* frequency;        // omega, radians per sample
  double* offset;           // fitted constant m
  double* cosAmplitude;     // fitted cosine coefficient a
  double* sinAmplitude;     // fitted sine coefficient b
  double* scratch;          // filtered series of the frequency iteration, N doubles
  const double* series;     // the caller's input
  double* model;            // the current model: mean plus the harmonics already added
};

// The outcome of the frequency iteration: the last coefficient alpha = 2 cos(omega) and the
// number of passes that ran (at most maxFrequencyPasses).
struct FrequencyIteration {
  double alpha;
  std::int32_t passes;
};

constexpr std::int32_t maxFrequencyPasses = 5001;

// Runs the frequency iteration on the residual series - model, writing scratch[0 .. N-1].
// Requires N >= 2.
FrequencyIteration iterateFrequency(const HarmonicWork& work);

// Writes omega = acos(alpha / 2) of the iteration to the frequency cell, then fits the
// harmonic at that frequency (fitHarmonic). Returns the iteration's outcome. Requires N >= 2.
FrequencyIteration estimateFrequency(HarmonicWork work);

// Least-squares fit of m + a cos(i omega) + b sin(i omega) to the residual series - model at the
// frequency in the frequency cell; writes the offset, cosAmplitude and sinAmplitude cells.
void fitHarmonic(HarmonicWork work);

// calculateQuillaneDll without its export frame: obtains the working storage, then builds the
// model. When passesPerHarmonic is not null it receives, for each harmonic fitted, the number
// of passes of its frequency iteration (room for `harmonics` counts).
void buildHarmonicModel(std::int32_t valueCount, std::int32_t harmonics, double tolerance,
                        const double* series, double* model,
                        std::int32_t* passesPerHarmonic = nullptr);

}  // namespace quillane

#endif  // QUILLANE_HARMONIC_HARMONIC_WORK_H
