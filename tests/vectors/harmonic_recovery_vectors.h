// Recovery cases of the harmonic model, shared by every test host (plain C++17, no framework):
// sinusoids that the model must find, on long clean records and in noise, two tones, and the
// sunspot record's cycle of about 11 years.
//
// The model is judged by what a host sees, the model array: its root-mean-square distance from
// the noiseless signal, and, for one harmonic, the period its zero crossings give (2 N over the
// number of sign changes of model - mean). The bounds come from measurement (Linux, glibc) with
// a margin of two to ten times the measured distance (0.0021, 0.043, 0.014, 0.033, 0.042,
// 0.048, 0.0056 and 0.012 for the cases after the clean cycles, in order), far below what a
// harmonic at a wrong frequency gives (about the tone's amplitude / sqrt 2); the digits of the C library's
// sine and cosine do not matter at that scale, so every host checks the same bounds.
#ifndef QUILLANE_TESTS_VECTORS_HARMONIC_RECOVERY_VECTORS_H
#define QUILLANE_TESTS_VECTORS_HARMONIC_RECOVERY_VECTORS_H

#include <cmath>
#include <cstdint>
#include <vector>

namespace quillane::vectors {

struct Tone {
  double amplitude;
  double period;  // in samples
  double phase;   // radians
};

struct RecoveryCase {
  const char* name;
  std::int32_t valueCount;
  std::int32_t harmonics;
  Tone tones[2];
  std::int32_t toneCount;
  double noise;       // deviation of the added noise
  double distanceBound;  // bound on the RMS distance of the model from the noiseless signal
};

// Noise of unit deviation, the same bits on every platform: the sum of twelve uniforms in
// [0, 1) from a 64-bit linear congruential generator, less 6 (exact double arithmetic).
class RecoveryNoise {
 public:
  explicit RecoveryNoise(std::uint64_t seed) : state_(seed) {}
  double next() {
    double sum = 0.0;
    for (int i = 0; i < 12; ++i) {
      state_ = state_ * 6364136223846793005u + 1442695040888963407u;
      sum += static_cast<double>(state_ >> 11) * 0x1p-53;
    }
    return sum - 6.0;
  }

 private:
  std::uint64_t state_;
};

constexpr double recoveryPi = 3.141592653589793;
constexpr double recoveryOffset = 5.0;

// The noiseless signal offset + sum of amplitude cos(2 pi k / period + phase), with the
// host's cosine (the one the library calls).
template <class Cosine>
std::vector<double> recoverySignal(const RecoveryCase& c, Cosine cosine) {
  std::vector<double> signal(static_cast<std::size_t>(c.valueCount), recoveryOffset);
  for (std::int32_t k = 0; k < c.valueCount; ++k) {
    for (std::int32_t t = 0; t < c.toneCount; ++t) {
      const Tone& tone = c.tones[t];
      signal[k] += tone.amplitude *
                   cosine(2.0 * recoveryPi * static_cast<double>(k) / tone.period + tone.phase);
    }
  }
  return signal;
}

// The series: the signal plus noise of the case's deviation, seeded by the record's length.
inline std::vector<double> recoverySeries(const RecoveryCase& c, const std::vector<double>& signal) {
  std::vector<double> series = signal;
  RecoveryNoise noise(0x9E3779B97F4A7C15u ^ static_cast<std::uint64_t>(c.valueCount));
  if (c.noise > 0.0) {
    for (double& v : series) v += c.noise * noise.next();
  }
  return series;
}

constexpr double recoveryTolerance = 1e-6;

constexpr RecoveryCase recoveryCases[] = {
    // 3 cos(2 pi k / 20) + 5: the iteration from omega 0 stops after one pass from about 2200
    // samples on. Restarted at the peak, it stops once alpha moves by 1e-6 or less, which leaves
    // omega off by up to about 1.6e-6 (measured 6.6e-7): over N samples the phase drifts by
    // N times that, and the distance grows with N (measured 0.0017, 0.012, 0.048), against 2.1
    // for a model that misses the cycle.
    {"CleanCycle4096", 4096, 1, {{3.0, 20.0, 0.0}}, 1, 0.0, 0.01},
    {"CleanCycle16384", 16384, 1, {{3.0, 20.0, 0.0}}, 1, 0.0, 0.05},
    {"CleanCycle65536", 65536, 1, {{3.0, 20.0, 0.0}}, 1, 0.0, 0.2},
    // One tone in noise, periods from 4 samples to 0.3 N, noise up to the tone's amplitude.
    {"Noise01Period4", 3000, 1, {{1.0, 4.3, 0.4}}, 1, 0.1, 0.02},
    {"Noise05Period37", 800, 1, {{1.0, 37.0, 2.0}}, 1, 0.5, 0.1},
    {"Noise1Period0p3N", 20000, 1, {{1.0, 6000.0, 1.0}}, 1, 1.0, 0.05},
    {"Noise1Period150", 12000, 1, {{1.0, 150.0, -0.7}}, 1, 1.0, 0.1},
    {"Noise05ShortPeriod9", 120, 1, {{1.0, 9.0, 0.3}}, 1, 0.5, 0.2},
    {"Noise01Period0p3N", 300, 1, {{1.0, 90.0, 2.5}}, 1, 0.1, 0.15},
    // Two tones, two harmonics: the weaker must be found after the stronger is removed.
    {"TwoTonesClean", 8192, 2, {{3.0, 20.0, 0.0}, {1.5, 7.0, 1.0}}, 2, 0.0, 0.03},
    {"TwoTonesInNoise", 5000, 2, {{1.0, 60.0, 0.5}, {0.6, 13.0, -1.2}}, 2, 0.3, 0.05},
};

// Sunspots, one harmonic: the period of the model's zero crossings, in years.
constexpr double sunspotCyclePeriod = 11.0;
constexpr double sunspotCycleTolerance = 1.0;

// 2 N / (sign changes of model[k] - model mean): the period of a one-harmonic model, in samples.
inline double crossingPeriod(const std::vector<double>& model) {
  double mean = 0.0;
  for (double v : model) mean += v;
  mean /= static_cast<double>(model.size());
  int changes = 0;
  for (std::size_t k = 1; k < model.size(); ++k) {
    if ((model[k - 1] - mean < 0.0) != (model[k] - mean < 0.0)) ++changes;
  }
  return 2.0 * static_cast<double>(model.size()) / changes;
}

// RMS of a - b.
inline double rmsDistance(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0.0;
  for (std::size_t k = 0; k < a.size(); ++k) sum += (a[k] - b[k]) * (a[k] - b[k]);
  return std::sqrt(sum / static_cast<double>(a.size()));
}

}  // namespace quillane::vectors

#endif  // QUILLANE_TESTS_VECTORS_HARMONIC_RECOVERY_VECTORS_H
