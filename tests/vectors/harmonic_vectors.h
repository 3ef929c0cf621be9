// Worked cases of the harmonic model, shared by every test host (plain C++17, no framework).
//
// Two kinds of value appear. Exact values, derived by hand from the order of operations, are
// written as hexadecimal literals or small integers and compared bit for bit. Rounded values are
// known only to the decimals written; each carries the half unit of its last written decimal as
// its tolerance, since a value given to d decimals is the true one rounded to d decimals and so
// lies within 0.5e-d of it.
#ifndef QUILLANE_TESTS_VECTORS_HARMONIC_VECTORS_H
#define QUILLANE_TESTS_VECTORS_HARMONIC_VECTORS_H

#include <cstdint>
#include <cstring>
#include <limits>

namespace quillane::vectors {

// Stands for NaN both as an input and as an expected result (any NaN matches then).
constexpr double harmonicNaN = std::numeric_limits<double>::quiet_NaN();

// A value known to the decimals written, and the half unit of its last decimal.
struct Rounded {
  double value;
  double tolerance;
  bool stated = true;  // false: no value is known for this case, nothing to compare
};
constexpr Rounded notStated{0.0, 0.0, false};

// ----------------------------------------------------------------------------------------------
// Sampled sinusoid: series[k] = (offset + cosAmplitude cos(frequency k)) + sinAmplitude
// sin(frequency k), k converted to double and each operation rounded on its own, fitted with one
// harmonic from the model filled with the series mean. A short record pulls the frequency below
// the 0.3 that generated the series; four times the samples all but remove the bias.
struct SampledSinusoid {
  double offset;
  double cosAmplitude;
  double sinAmplitude;
  double frequency;
};

// The same results to the last bit, derived without the library by derive_harmonic_bits.py from
// the order of operations. Its sine, cosine and arc cosine are the C library's (glibc), so a host
// on another C library may differ in the last bits and compares the rounded values only.
// FNV-1a over the 64-bit patterns of values[0 .. count-1] in index order, each pattern's bytes
// from the least significant: one number that pins every element of a model to the bit.
inline std::uint64_t bitsDigest(const double* values, std::int32_t count) {
  std::uint64_t digest = 0xCBF29CE484222325u;
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint64_t pattern;
    std::memcpy(&pattern, &values[i], sizeof pattern);
    for (int byte = 0; byte < 8; ++byte) {
      digest ^= (pattern >> (8 * byte)) & 0xFFu;
      digest *= 0x100000001B3u;
    }
  }
  return digest;
}

struct HarmonicBits {
  double alpha;
  double omega;
  double offset;
  double cosAmplitude;
  double sinAmplitude;
  double model0;
  double model1;
  double modelLast;
  std::uint64_t modelDigest;  // bitsDigest of model[0 .. N-1]
};

struct SinusoidWorkedCase {
  const char* name;
  std::int32_t valueCount;
  SampledSinusoid series;
  double tolerance;
  std::int32_t passes;  // frequency iteration of the first harmonic, exact
  Rounded alpha;        // last coefficient of the iteration, 2 cos(omega)
  Rounded omega;
  Rounded mean;  // the model before any harmonic
  Rounded offset;
  Rounded cosAmplitude;
  Rounded sinAmplitude;
  Rounded model0;
  Rounded model1;
  Rounded largestDeviation;  // max over k of |model[k] - series[k]|
  HarmonicBits bits;
};

constexpr SinusoidWorkedCase sinusoidWorkedCases[] = {
    {"Fifty",
     50,
     {3.0, 2.0, 1.0, 0.3},
     1e-6,
     20,
     {1.9148817353, 0.5e-10},
     {0.2927951, 0.5e-7},
     {3.2311760, 0.5e-7},
     {-0.2142048, 0.5e-7},
     {2.1302673, 0.5e-7},
     {0.6109143, 0.5e-7},
     {5.1472384, 0.5e-7},
     {5.2329040, 0.5e-7},
     {0.392, 0.5e-3},
     {0x1.ea35b07cf486dp+0, 0x1.2bd27ab222f91p-2, -0x1.b6b106f87e9d3p-3, 0x1.10ac98e689cecp+1,
      0x1.38c9c20781280p-1, 0x1.496c5abdc0e2bp+2, 0x1.4ee7e6211ca72p+2, 0x1.95de4bbbbe5bfp+1,
      0x9DE6567D0D8E9E54}},
    {"TwoHundred",
     200,
     {3.0, 2.0, 1.0, 0.3},
     1e-6,
     22,
     notStated,
     {0.3000517, 0.5e-7},
     notStated,
     {-0.0327059, 0.5e-7},
     {1.9946565, 0.5e-7},
     {1.0103461, 0.5e-7},
     notStated,
     notStated,
     {0.0109, 0.5e-4},
     {0x1.e91fdcb631cacp+0, 0x1.3340bfb5062f5p-2, -0x1.0bed45882f13cp-5, 0x1.fea1cf93d7d0ap+0,
      0x1.02a60ab6e6137p+0, 0x1.3fa8f177d875ap+2, 0x1.4d1188d24c52fp+2, 0x1.f8990b306419cp-1,
      0x26D2E9000DE6CD0C}},
};

// ----------------------------------------------------------------------------------------------
// The frequency iteration on short series, from the model filled with the series mean, with
// pass counts and final coefficients derived by hand.
//
// Series 1, 3: the mean is exactly 2, so e[0] = -1 and e[1] = 1; no inner step runs and each
// pass gives u[1] = 1 - alpha, M = alpha - 1, L = 1, so alpha falls by exactly 1 per pass from 2.
// The change is exactly 1 every pass: a tolerance of 1 stops after the first pass (the test is
// strict), anything below 1 never settles and runs into the cap of 5001 passes, -4999.
// A tolerance of 2 or more, or NaN, runs no pass: the first test reads |0 - 2| > tolerance.
// A constant series has a zero residual: L = M = 0 after the first pass, alpha = 0/0.
constexpr int maxIterationValues = 10;
constexpr std::int32_t frequencyPassCap = 5001;

struct IterationCase {
  const char* name;
  std::int32_t valueCount;
  double series[maxIterationValues];
  double tolerance;
  std::int32_t passes;
  double alpha;  // exact; NaN stands for any NaN
};

constexpr IterationCase iterationCases[] = {
    {"NeverSettlesRunsToCap", 2, {1.0, 3.0}, 1e-6, frequencyPassCap, -4999.0},
    {"ZeroToleranceRunsToCap", 2, {1.0, 3.0}, 0.0, frequencyPassCap, -4999.0},
    {"ChangeJustAboveToleranceRunsToCap",
     2,
     {1.0, 3.0},
     0x1.fffffffffffffp-1,
     frequencyPassCap,
     -4999.0},
    {"ChangeEqualToToleranceStops", 2, {1.0, 3.0}, 1.0, 1, 1.0},
    {"ToleranceJustBelowTwoRunsOnePass", 2, {1.0, 3.0}, 0x1.fffffffffffffp+0, 1, 1.0},
    {"ToleranceTwoRunsNoPass", 2, {1.0, 3.0}, 2.0, 0, 2.0},
    {"ToleranceAboveTwoRunsNoPass", 2, {1.0, 3.0}, 7.5, 0, 2.0},
    {"ToleranceInfinityRunsNoPass", 2, {1.0, 3.0}, std::numeric_limits<double>::infinity(), 0, 2.0},
    {"ToleranceNaNRunsNoPass", 2, {1.0, 3.0}, harmonicNaN, 0, 2.0},
    {"ToleranceNaNRunsNoPassOnLongerSeries", 4, {1.0, 3.0, 2.0, 8.0}, harmonicNaN, 0, 2.0},
    {"ConstantSeriesZeroResidual",
     10,
     {5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0},
     1e-6,
     1,
     harmonicNaN},
};

// ----------------------------------------------------------------------------------------------
// Least-squares fit of a residual that is exactly m + a cos(i omega) + b sin(i omega) (formed in
// that order with model 0): the fit returns m, a and b up to rounding, "about 1e-15" for the
// first case. The others are well-conditioned records (omega away from 0 and pi, several periods)
// whose error is a few units in the last place; the bound is the same. The exact results come
// from derive_harmonic_bits.py, with the same proviso on the C library's sine and cosine.
struct ExactFitCase {
  const char* name;
  std::int32_t valueCount;
  double omega;
  double offset;
  double cosAmplitude;
  double sinAmplitude;
  double tolerance;  // absolute, on each of m, a, b
  double offsetBits;
  double cosAmplitudeBits;
  double sinAmplitudeBits;
};

constexpr ExactFitCase exactFitCases[] = {
    {"TwentySamples", 20, 0.7, 0.5, -1.2, 2.0, 1e-15,  //
     0x1.0000000000000p-1, -0x1.3333333333333p+0, 0x1.0000000000001p+1},
    {"ThreeSamplesInterpolate", 3, 2.0, -0.25, 0.75, 1.5, 1e-15,  //
     -0x1.ffffffffffffep-3, 0x1.8000000000000p-1, 0x1.7ffffffffffffp+0},
    {"LongRecordNearNyquist", 64, 2.9, 4.0, 0.5, -0.125, 1e-15,  //
     0x1.0000000000000p+2, 0x1.0000000000001p-1, -0x1.0000000000001p-3},
};

// ----------------------------------------------------------------------------------------------
// Export cases with a model known exactly at every index.
//
// Series 1, 2, 4: the mean is 7 (1/3) = 0x1.2aaaaaaaaaaaap+1 = 2.333333333333333, one unit in the
// last place below the quotient 7/3 = 0x1.2aaaaaaaaaaabp+1; every harmonics <= 0 gives it.
// With tolerance 2 every harmonic has omega = 0 and adds the residual mean: the first adds
// 0x1.5555555555555p-52, the rounding remainder of the mean, which lifts the model to 7/3 itself;
// the next ones add -0x1.5555555555555p-53, less than half a unit there, and leave it.
// One sample and harmonics 0 copies the sample (times 1/1). A zero residual (constant series)
// or the never-settling 1, 3 gives a NaN frequency and a NaN model. One sample with harmonics
// >= 1 is the host's mistake (one sample carries no harmonic); it gives the NaN of a failed fit.
constexpr int maxModelValues = 10;

struct ModelCase {
  const char* name;
  std::int32_t valueCount;
  std::int32_t harmonics;
  double tolerance;
  double series[maxModelValues];
  double model;  // every element, exact bits; NaN stands for any NaN
};

constexpr double meanOneTwoFour = 0x1.2aaaaaaaaaaaap+1;
constexpr double quotientSevenThirds = 0x1.2aaaaaaaaaaabp+1;

constexpr ModelCase modelCases[] = {
    {"MeanWithNoHarmonic", 3, 0, 1e-6, {1.0, 2.0, 4.0}, meanOneTwoFour},
    {"MeanWithNegativeHarmonics", 3, -1, 1e-6, {1.0, 2.0, 4.0}, meanOneTwoFour},
    {"MeanWithMostNegativeHarmonics",
     3,
     std::numeric_limits<std::int32_t>::min(),
     1e-6,
     {1.0, 2.0, 4.0},
     meanOneTwoFour},
    {"ToleranceTwoAddsResidualMean", 3, 1, 2.0, {1.0, 2.0, 4.0}, quotientSevenThirds},
    {"ToleranceTwoThreeHarmonics", 3, 3, 2.0, {1.0, 2.0, 4.0}, quotientSevenThirds},
    {"ConstantSeries",
     10,
     1,
     1e-6,
     {5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0},
     harmonicNaN},
    {"ConstantSeriesStaysNaN",
     10,
     3,
     1e-6,
     {5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0},
     harmonicNaN},
    {"TwoSamplesNeverSettle", 2, 1, 1e-6, {1.0, 3.0}, harmonicNaN},
    {"OneSampleNoHarmonic", 1, 0, 1e-6, {0.1}, 0.1},
    {"OneSampleOneHarmonic", 1, 1, 1e-6, {0.1}, harmonicNaN},
    {"OneSampleToleranceTwo", 1, 1, 2.0, {0.1}, harmonicNaN},
    {"OneSampleManyHarmonics", 1, 4, 1e-6, {-7.5}, harmonicNaN},
};

}  // namespace quillane::vectors

#endif  // QUILLANE_TESTS_VECTORS_HARMONIC_VECTORS_H
