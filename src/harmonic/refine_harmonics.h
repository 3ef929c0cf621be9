// The joint least-squares refinement of a harmonic model: the constant and all harmonics'
// frequencies, cosine and sine amplitudes fitted together to the present samples,
//   x[k] ~ c + sum_h (a_h cos(k w_h) + b_h sin(k w_h)),
// by Gauss-Newton steps on the frequencies with the linear part re-solved at each candidate.
// The estimate is the maximum-likelihood one for white Gaussian noise, which the one-at-a-time
// frequency iteration is not (its fixed point is biased, and close tones leak into each other).
//
// Every step is deterministic: sums run in ascending k and, within a sample, in the column
// order below; each operation is rounded on its own; sines and cosines come from the C
// library or from a rotation seeded by it (step 1).
//
// A candidate set of frequencies w_1 .. w_H is evaluated as follows:
//   1. Columns phi = (1, cos(k w_1), sin(k w_1), ..., cos(k w_H), sin(k w_H)); at k a multiple
//      of 32 the C library's cos(t), sin(t) of t = k w_h (the double k times w_h), between
//      them the rotation (c, s) <- (c cw - s sw, s cw + c sw) from the previous k, with cw, sw
//      the C library's cos(w_h), sin(w_h). G = sum phi phi^T, g = sum phi x over the present k.
//   2. G beta = g solved by Cholesky (lower factor, column by column, forward then back
//      substitution). The candidate fails when a pivot is not a positive number, or when a
//      frequency lies outside (0, pi).
//   3. The fit f = beta_0, then f = f + a_h cos, f = f + b_h sin for h = 1 .. H; residual
//      r = x - f; rss = sum r r.
//   4. The Jacobian row psi = (phi, d_1 .. d_H), d_h = k (b_h cos(k w_h) - a_h sin(k w_h))
//      (formed as (b cos - a sin) times k); A = sum psi psi^T, v = sum psi r.
// A step from an evaluated candidate solves A delta = v (Cholesky as in 2; a failure ends the
// refinement) and takes the frequency part delta_w, each held to [-pi/N, pi/N] (pi the double
// 3.141592653589793).
//   - A small step, every |delta_w| <= 2^-20 pi/N: the candidate w + delta_w is accepted when
//     it evaluates (steps 1 to 3), whatever its rss (near the optimum the change of rss is below its own
//     rounding, while Gauss-Newton's last step still halves the number of wrong digits), and
//     the refinement stops.
//   - Otherwise w + lambda delta_w is tried for lambda = 1, 1/2, 1/4, 1/8: the first candidate
//     that evaluates with rss below the current one is accepted; when none is, the refinement
//     stops at the current candidate.
// At most 32 steps are accepted.
#ifndef QUILLANE_HARMONIC_REFINE_HARMONICS_H
#define QUILLANE_HARMONIC_REFINE_HARMONICS_H

#include <cstdint>

namespace quillane {

// The storage the refinement reads and writes; sizes from refinementScratchLength.
struct RefinementProblem {
  std::int32_t valueCount;   // N
  std::int32_t harmonics;    // H >= 1
  const double* series;      // x[0 .. N-1]; absent samples are skipped when present is set
  const unsigned char* present;  // null: every sample; else present[k] != 0 marks the samples
  double* scratch;           // refinementScratchLength(N, H) doubles
  // The peak bin of the first grid of periodogramStart when already known (the frequency
  // cross-check of the model's first harmonic forms the same grid to the bit), else -1.
  std::int64_t firstPeakBin = -1;
  // The periodogram start's grid, periodogramLength(N) doubles (the model builder's scratch,
  // free once the model is built, serves); null: the last doubles of scratch.
  double* grid = nullptr;
};

struct RefinedModel {
  bool refined = false;      // false: no start evaluated; nothing below is meaningful
  double constant = 0.0;     // c
  double rss = 0.0;          // residual sum of squares over the present samples
  std::int32_t steps = 0;    // accepted Gauss-Newton steps
};

// The doubles of scratch, the grid's included unless withGrid is false (the grid given apart).
std::int64_t refinementScratchLength(std::int32_t valueCount, std::int32_t harmonics,
                                     bool withGrid = true);

// Refines from the frequencies in `frequencies` (H values, overwritten with the result) and
// writes a_h, b_h to cosAmplitudes, sinAmplitudes. When the start does not evaluate, nothing
// is written and refined is false.
RefinedModel refineHarmonics(const RefinementProblem& problem, double* frequencies,
                             double* cosAmplitudes, double* sinAmplitudes);

// The greedy periodogram start: from d = (x - mean) - ebar at the present samples (mean their
// sum times 1/count, ebar the same of x - mean; absent samples 0; for a series without gaps the
// cross-check's grid of the first harmonic), for h = 1 .. H the peak bin j of the residual's periodogram on the grid of the frequency
// cross-check (periodogramPeak, K = periodogramLength(N)) gives w_h = j (2 pi / K); the
// residual for the next harmonic is that of the joint linear fit at w_1 .. w_h (steps 1 to 3
// above). Returns
// false (frequencies partly written) when a peak is missing or a fit fails.
bool periodogramStart(const RefinementProblem& problem, double* frequencies);

// Where the refined fit starts, and which fit is kept: the iteration's frequencies (when not
// null) are refined first. The periodogram start is refined too, unless it could only reach
// the same optimum: each of its frequencies, both lists in ascending order, lies within pi/N
// (the grid's spacing is at most that) of the refined iteration start's. The fit of lower rss
// is kept, the iteration start's on a tie. `spare` holds 3H doubles.
RefinedModel refineFromStarts(const RefinementProblem& problem, const double* iterationFrequencies,
                              double* frequencies, double* cosAmplitudes, double* sinAmplitudes,
                              double* spare);

}  // namespace quillane

#endif  // QUILLANE_HARMONIC_REFINE_HARMONICS_H
