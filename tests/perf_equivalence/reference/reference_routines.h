// Straight transcriptions of the routines whose library versions are rearranged for speed: the
// order of operations written out step by step, with a separate band assembly for the trend
// solve, the filtered series re-read from memory in the frequency iteration, separate sine and
// cosine calls (this target is built with the sine/cosine builtins off, so the compiler cannot
// merge them into one sincos call), and every integer power formed afresh by square-and-multiply.
// They are the yardstick that the fast routines must match bit for bit, and the "before" of
// the benchmarks. Nothing here is part of the library.
#ifndef QUILLANE_TESTS_PERF_EQUIVALENCE_REFERENCE_ROUTINES_H
#define QUILLANE_TESTS_PERF_EQUIVALENCE_REFERENCE_ROUTINES_H

#include <cstdint>

namespace quillane::reference {

// solveHPF: assemble the three bands, sweep forward, substitute backward. n >= 2.
void solveHPF(const double* coefficientBlock, std::int32_t valueCount, const double* series,
              double* trend);

// calculateQuillaneDll without its export frame. When passesPerHarmonic is given it receives the
// frequency iteration's pass count for each harmonic.
void calculateQuillane(std::int32_t valueCount, std::int32_t harmonics, double tolerance,
                       const double* series, double* model,
                       std::int32_t* passesPerHarmonic = nullptr);

// iRegrV1 without its export frame; the arguments must be within the export's capacity checks.
void polynomialRegression(std::int32_t span, std::int32_t firstIndex, std::int32_t degree,
                          const double* series, double* fitted);

// sigma3Bands with its pairs given as arrays of three.
void sigmaBands(std::int32_t valueCount, const double* factors, const double* series,
                const double* centre, double* const* uppers, double* const* lowers,
                std::int32_t pairs);

// sin(x) and cos(x) by two separate C library calls, never merged into sincos.
void separateSinCos(double x, double* sine, double* cosine);

// The radix-2 transform with its twiddle recurrence run afresh along every block of every stage
// (transformComplex's defined order of operations, computed as stated).
void transformComplex(double* interleaved, std::int64_t count);

}  // namespace quillane::reference

#endif  // QUILLANE_TESTS_PERF_EQUIVALENCE_REFERENCE_ROUTINES_H
