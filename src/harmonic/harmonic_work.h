// The work record the harmonic model's routines hand to one another.
#ifndef QUILLANE_HARMONIC_HARMONIC_WORK_H
#define QUILLANE_HARMONIC_HARMONIC_WORK_H

#include <cstdint>

namespace quillane {

// A host's request to stop a long model: stopRequested(context) is asked between the passes of
// the frequency iteration and between harmonics; when it answers true the model stops by
// throwing HarmonicStopped (the working storage is released on the way out). It changes no
// arithmetic, so a model that runs to its end has the bits of one that was never polled.
struct HarmonicPoll {
  bool (*stopRequested)(void* context);
  void* context;

  void check() const;
};

struct HarmonicStopped {};

inline void HarmonicPoll::check() const {
  if (stopRequested(context)) throw HarmonicStopped{};
}

// Filled once per call by buildHarmonicModel and passed by value. It owns nothing: results
// travel through the four cells and the arrays it points to, never back through the record.
struct HarmonicWork {
  std::int32_t valueCount;  // N samples in series, model and scratch
  double invCount;          // 1/N, formed once; means are sums times this, never sums over N
  double tolerance;         // bound on the change of the filter coefficient between passes
  std::int32_t harmonics;   // number of harmonics the model fits
  double* frequency;        // omega, radians per sample
  double* offset;           // fitted constant m
  double* cosAmplitude;     // fitted cosine coefficient a
  double* sinAmplitude;     // fitted sine coefficient b
  double* scratch;          // filtered series of the frequency iteration, N doubles
  const double* series;     // the caller's input
  double* model;            // the current model: mean plus the harmonics already added
  const HarmonicPoll* poll = nullptr;  // asked between passes; none when null
};

}  // namespace quillane

#endif  // QUILLANE_HARMONIC_HARMONIC_WORK_H
