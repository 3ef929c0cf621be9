// The joint refinement (see the header for every step). Scratch layout, in doubles:
//   trig  2 N H   cos(k w_h), sin(k w_h) of the candidate being evaluated, sample-major
//   gram  p p + p the linear system of step 1 (p = 2H + 1), lower triangle used
//   two candidate slots of H + p + q q + q (q = 3H + 1): frequencies, beta, A, v
//   delta q       the Gauss-Newton step
//   column q      one row of the design or the Jacobian
//   grid  K       the periodogram start's residual, unless the problem gives it apart
#include "harmonic/refine_harmonics.h"

#include <utility>

#include "frame/c_math.h"
#include "frame/no_slp_pairing.h"
#include "harmonic/frequency_cross_check.h"
#include "harmonic/periodogram_peak.h"
#include "harmonic/rotation_table.h"

namespace quillane {
namespace {

constexpr double pi = 3.141592653589793;
constexpr double twoPi = 6.283185307179586;
constexpr std::int32_t mostSteps = 32;
constexpr std::int32_t halvings = 4;
constexpr double polishShare = 0x1p-20;

// Solves m y = rhs for a symmetric positive definite m (lower triangle of `size` x `size`,
// row-major, overwritten by its Cholesky factor); y may be rhs. False on a pivot that is not
// a positive number. Indices are 64-bit: size * size may pass 2^31.
bool solveCholesky(double* m, std::int64_t size, const double* rhs, double* y) {
  for (std::int64_t j = 0; j < size; ++j) {
    double d = m[j * size + j];
    for (std::int64_t k = 0; k < j; ++k) d = d - m[j * size + k] * m[j * size + k];
    if (!(d > 0.0)) return false;
    const double pivot = squareRoot(d);
    m[j * size + j] = pivot;
    for (std::int64_t i = j + 1; i < size; ++i) {
      double s = m[i * size + j];
      for (std::int64_t k = 0; k < j; ++k) s = s - m[i * size + k] * m[j * size + k];
      m[i * size + j] = s / pivot;
    }
  }
  for (std::int64_t i = 0; i < size; ++i) {
    double s = rhs[i];
    for (std::int64_t k = 0; k < i; ++k) s = s - m[i * size + k] * y[k];
    y[i] = s / m[i * size + i];
  }
  for (std::int64_t i = size - 1; i >= 0; --i) {
    double s = y[i];
    for (std::int64_t k = i + 1; k < size; ++k) s = s - m[k * size + i] * y[k];
    y[i] = s / m[i * size + i];
  }
  return true;
}

// Adds column * value to rhs and the outer product of `column` (lower triangle, rows from
// firstRow on, each row from its first element) to m. A Size above 0 fixes the size at
// compile time (the same operations, unrolled); 0 takes it from `size`. Every element is a sum
// of its own, so the order of the elements within a sample does not touch the bits.
template <std::int64_t Size>
inline void accumulate(const double* column, std::int64_t size, std::int64_t firstRow,
                       double value, double* m, double* rhs) {
  const std::int64_t n = Size > 0 ? Size : size;
#pragma GCC unroll 8
  for (std::int64_t i = 0; i < n; ++i) rhs[i] = rhs[i] + column[i] * value;
#pragma GCC unroll 8
  for (std::int64_t i = firstRow; i < n; ++i) {
    const double ci = column[i];
#pragma GCC unroll 8
    for (std::int64_t j = 0; j <= i; ++j) m[i * n + j] = m[i * n + j] + ci * column[j];
  }
}

void clear(double* values, std::int64_t count) {
  for (std::int64_t i = 0; i < count; ++i) values[i] = 0.0;
}

struct Slot {
  double* frequencies;
  double* beta;
  double* normal;  // A
  double* gradient;  // v
  double rss;
};

class Refiner {
 public:
  explicit Refiner(const RefinementProblem& problem)
      : n_(problem.valueCount),
        h_(problem.harmonics),
        p_(2 * problem.harmonics + 1),
        q_(3 * problem.harmonics + 1),
        x_(problem.series),
        present_(problem.present),
        firstPeakBin_(problem.firstPeakBin) {
    double* s = problem.scratch;
    trig_ = s;
    s += 2 * static_cast<std::int64_t>(n_) * h_;
    gram_ = s;
    s += static_cast<std::int64_t>(p_) * p_;
    gramRhs_ = s;
    s += p_;
    for (Slot& slot : slots_) {
      slot.frequencies = s;
      s += h_;
      slot.beta = s;
      s += p_;
      slot.normal = s;
      s += static_cast<std::int64_t>(q_) * q_;
      slot.gradient = s;
      s += q_;
      slot.rss = 0.0;
    }
    delta_ = s;
    s += q_;
    column_ = s;
    s += q_;
    grid_ = problem.grid != nullptr ? problem.grid : s;
  }

  // -1 (a request that cannot be met: std::bad_alloc) when the count would pass 2^60.
  static std::int64_t scratchLength(std::int32_t n, std::int32_t h, bool withGrid) {
    const std::int64_t p = 2 * static_cast<std::int64_t>(h) + 1;
    const std::int64_t q = 3 * static_cast<std::int64_t>(h) + 1;
    const double estimate = 2.0 * n * h + 3.0 * static_cast<double>(q) * static_cast<double>(q);
    if (estimate > 0x1p60) return -1;
    return 2 * static_cast<std::int64_t>(n) * h + p * p + p + 2 * (h + p + q * q + q) + 2 * q +
           (withGrid ? periodogramLength(n) : 0);
  }

  bool isPresent(std::int32_t k) const { return present_ == nullptr || present_[k] != 0; }

  // cos(k w) and sin(k w) of harmonic h for every k (step 1), into its columns of trig.
  void fillTrig(std::int32_t h, double w) {
    fillRotationTable(w, n_, trig_ + 2 * h, 2 * static_cast<std::int64_t>(h_));
  }

  // Steps 1 to 4 for the first `count` harmonics of slot.frequencies (A and v only when
  // withStep); false when the candidate fails.
  bool evaluate(Slot& slot, std::int32_t count, bool withStep) {
    for (std::int32_t h = 0; h < count; ++h) {
      const double w = slot.frequencies[h];
      if (!(w > 0.0 && w < pi)) return false;
    }
    for (std::int32_t h = 0; h < count; ++h) fillTrig(h, slot.frequencies[h]);
    switch (count) {
      case 1: return evaluateSized<1>(slot, count, withStep);
      case 2: return evaluateSized<2>(slot, count, withStep);
      default: return evaluateSized<0>(slot, count, withStep);
    }
  }

  // Steps 1 to 4 once the trig rows are filled. One and two harmonics run with the sums in
  // locals of known size (which the compiler keeps in registers); any count runs the same
  // operations in the scratch arrays. The evaluation's sums run side by side as plain scalars
  // (frame/no_slp_pairing.h).
  template <std::int32_t Fixed>
  QUILLANE_NO_SLP_PAIRING bool evaluateSized(Slot& slot, std::int32_t dynamicCount, bool withStep) {
    const std::int32_t count = Fixed > 0 ? Fixed : dynamicCount;
    const std::int32_t p = 2 * count + 1, q = 3 * count + 1;
    constexpr std::int32_t localP = Fixed > 0 ? 2 * Fixed + 1 : 1;
    constexpr std::int32_t localQ = Fixed > 0 ? 3 * Fixed + 1 : 1;
    double localGram[localP * localP], localRhs[localP];
    double localNormal[localQ * localQ], localGradient[localQ], localColumn[localQ];
    double* gram = Fixed > 0 ? localGram : gram_;
    double* gramRhs = Fixed > 0 ? localRhs : gramRhs_;
    double* normal = Fixed > 0 ? localNormal : slot.normal;
    double* gradient = Fixed > 0 ? localGradient : slot.gradient;
    double* column = Fixed > 0 ? localColumn : column_;

    clear(gram, static_cast<std::int64_t>(p) * p);
    clear(gramRhs, p);
    for (std::int32_t k = 0; k < n_; ++k) {
      if (!isPresent(k)) continue;
      const double* trig = trig_ + 2 * static_cast<std::int64_t>(k) * h_;
      column[0] = 1.0;
      for (std::int32_t i = 0; i < 2 * count; ++i) column[i + 1] = trig[i];
      accumulate<localP == 1 ? 0 : localP>(column, p, 0, x_[k], gram, gramRhs);
    }
    // A's first p rows and columns are G: the same products of the same columns summed in the
    // same order. They are taken over before the solve overwrites G, and only A's rows of the
    // frequency derivatives are summed below.
    double rss = 0.0;
    if (withStep) {
      clear(normal, static_cast<std::int64_t>(q) * q);
      clear(gradient, q);
      for (std::int32_t i = 0; i < p; ++i) {
        for (std::int32_t j = 0; j <= i; ++j) normal[i * q + j] = gram[i * p + j];
      }
    }
    if (!solveCholesky(gram, p, gramRhs, slot.beta)) return false;

    for (std::int32_t k = 0; k < n_; ++k) {
      if (!isPresent(k)) continue;
      const double r = residualAt(slot, count, k);
      rss = rss + r * r;
      if (!withStep) continue;
      const double* trig = trig_ + 2 * static_cast<std::int64_t>(k) * h_;
      column[0] = 1.0;
      for (std::int32_t i = 0; i < 2 * count; ++i) column[i + 1] = trig[i];
      for (std::int32_t h = 0; h < count; ++h) {
        const double a = slot.beta[2 * h + 1], b = slot.beta[2 * h + 2];
        column[p + h] = (b * trig[2 * h] - a * trig[2 * h + 1]) * static_cast<double>(k);
      }
      accumulate<localQ == 1 ? 0 : localQ>(column, q, p, r, normal, gradient);
    }
    if (Fixed > 0 && withStep) {
      for (std::int32_t i = 0; i < q * q; ++i) slot.normal[i] = normal[i];
      for (std::int32_t i = 0; i < q; ++i) slot.gradient[i] = gradient[i];
    }
    slot.rss = rss;
    return true;
  }

  // Step 3 at sample k from the trig row of the last evaluation.
  double residualAt(const Slot& slot, std::int32_t count, std::int32_t k) const {
    const double* trig = trig_ + 2 * static_cast<std::int64_t>(k) * h_;
    double f = slot.beta[0];
    for (std::int32_t h = 0; h < count; ++h) {
      f = f + slot.beta[2 * h + 1] * trig[2 * h];
      f = f + slot.beta[2 * h + 2] * trig[2 * h + 1];
    }
    return x_[k] - f;
  }

  RefinedModel refine(double* frequencies, double* cosAmplitudes, double* sinAmplitudes) {
    Slot* current = &slots_[0];
    Slot* candidate = &slots_[1];
    for (std::int32_t h = 0; h < h_; ++h) current->frequencies[h] = frequencies[h];
    RefinedModel result;
    if (!evaluate(*current, h_, true)) return result;
    const double limit = pi / static_cast<double>(n_);
    const double polishLimit = polishShare * limit;
    while (result.steps < mostSteps) {
      if (!solveCholesky(current->normal, q_, current->gradient, delta_)) break;
      double* step = delta_ + p_;
      for (std::int32_t h = 0; h < h_; ++h) {
        if (step[h] > limit) step[h] = limit;
        if (step[h] < -limit) step[h] = -limit;
      }
      bool small = true;
      for (std::int32_t h = 0; h < h_; ++h) small = small && absolute(step[h]) <= polishLimit;
      bool accepted = false;
      double lambda = 1.0;
      for (std::int32_t tries = 0; tries < halvings && !accepted; ++tries) {
        for (std::int32_t h = 0; h < h_; ++h) {
          candidate->frequencies[h] = current->frequencies[h] + lambda * step[h];
        }
        accepted = evaluate(*candidate, h_, !small) && (small || candidate->rss < current->rss);
        lambda = lambda * 0.5;
      }
      if (!accepted) break;
      std::swap(current, candidate);
      ++result.steps;
      if (small) break;
    }
    return finish(*current, result, frequencies, cosAmplitudes, sinAmplitudes);
  }

  RefinedModel finish(const Slot& slot, RefinedModel result, double* frequencies,
                      double* cosAmplitudes, double* sinAmplitudes) const {
    result.refined = true;
    result.constant = slot.beta[0];
    result.rss = slot.rss;
    for (std::int32_t h = 0; h < h_; ++h) {
      frequencies[h] = slot.frequencies[h];
      cosAmplitudes[h] = slot.beta[2 * h + 1];
      sinAmplitudes[h] = slot.beta[2 * h + 2];
    }
    return result;
  }

  bool periodogramStart(double* frequencies) {
    Slot& slot = slots_[0];
    const std::int64_t length = periodogramLength(n_);
    double sum = 0.0;
    std::int32_t count = 0;
    for (std::int32_t k = 0; k < n_; ++k) {
      if (!isPresent(k)) continue;
      sum = sum + x_[k];
      ++count;
    }
    if (count == 0) return false;
    const double share = 1.0 / static_cast<double>(count);
    const double mean = sum * share;
    double centre = 0.0;
    for (std::int32_t k = 0; k < n_; ++k) {
      if (isPresent(k)) centre = centre + (x_[k] - mean);
    }
    centre = share * centre;
    for (std::int32_t k = 0; k < n_; ++k) {
      grid_[k] = isPresent(k) ? (x_[k] - mean) - centre : 0.0;
    }
    for (std::int32_t h = 0; h < h_; ++h) {
      PeriodogramPeak peak{firstPeakBin_, 0.0};
      if (h > 0 || firstPeakBin_ < 0) {
        for (std::int64_t j = n_; j < length; ++j) grid_[j] = 0.0;
        peak = periodogramPeak(grid_, length);
      }
      if (peak.bin == 0) return false;
      const double w = static_cast<double>(peak.bin) * (twoPi / static_cast<double>(length));
      frequencies[h] = w;
      slot.frequencies[h] = w;
      if (h + 1 == h_) break;  // the refinement evaluates the whole start itself
      if (!evaluate(slot, h + 1, false)) return false;
      for (std::int32_t k = 0; k < n_; ++k) {
        grid_[k] = isPresent(k) ? residualAt(slot, h + 1, k) : 0.0;
      }
    }
    return true;
  }

 private:
  std::int32_t n_, h_, p_, q_;
  const double* x_;
  const unsigned char* present_;
  std::int64_t firstPeakBin_;
  double* trig_;
  double* gram_;
  double* gramRhs_;
  Slot slots_[2];
  double* delta_;
  double* column_;
  double* grid_;
};

}  // namespace

std::int64_t refinementScratchLength(std::int32_t valueCount, std::int32_t harmonics,
                                     bool withGrid) {
  return Refiner::scratchLength(valueCount, harmonics, withGrid);
}

RefinedModel refineHarmonics(const RefinementProblem& problem, double* frequencies,
                             double* cosAmplitudes, double* sinAmplitudes) {
  Refiner refiner(problem);
  return refiner.refine(frequencies, cosAmplitudes, sinAmplitudes);
}

bool periodogramStart(const RefinementProblem& problem, double* frequencies) {
  Refiner refiner(problem);
  return refiner.periodogramStart(frequencies);
}

namespace {

void sortAscending(double* values, std::int32_t count) {
  for (std::int32_t i = 1; i < count; ++i) {
    const double v = values[i];
    std::int32_t j = i;
    for (; j > 0 && values[j - 1] > v; --j) values[j] = values[j - 1];
    values[j] = v;
  }
}

// Whether the start lies within pi/N of the refined frequencies, both sorted, one by one;
// the two buffers receive the sorted copies.
bool sameNeighbourhood(const double* start, const double* refined, double* sortedStart,
                       double* sortedRefined, std::int32_t count, std::int32_t n) {
  for (std::int32_t h = 0; h < count; ++h) {
    sortedStart[h] = start[h];
    sortedRefined[h] = refined[h];
  }
  sortAscending(sortedStart, count);
  sortAscending(sortedRefined, count);
  const double reach = pi / static_cast<double>(n);
  for (std::int32_t h = 0; h < count; ++h) {
    if (!(absolute(sortedStart[h] - sortedRefined[h]) <= reach)) return false;
  }
  return true;
}

}  // namespace

RefinedModel refineFromStarts(const RefinementProblem& problem, const double* iterationFrequencies,
                              double* frequencies, double* cosAmplitudes, double* sinAmplitudes,
                              double* spare) {
  const std::int32_t h = problem.harmonics;
  RefinedModel kept;
  if (iterationFrequencies != nullptr) {
    for (std::int32_t j = 0; j < h; ++j) frequencies[j] = iterationFrequencies[j];
    kept = refineHarmonics(problem, frequencies, cosAmplitudes, sinAmplitudes);
  }
  double* start = spare;
  double* cosines = spare + h;
  double* sines = spare + 2 * h;
  if (!periodogramStart(problem, start)) return kept;
  if (kept.refined &&
      sameNeighbourhood(start, frequencies, cosines, sines, h, problem.valueCount)) {
    return kept;
  }
  const RefinedModel other = refineHarmonics(problem, start, cosines, sines);
  if (!other.refined || (kept.refined && !(other.rss < kept.rss))) return kept;
  for (std::int32_t j = 0; j < h; ++j) {
    frequencies[j] = start[j];
    cosAmplitudes[j] = cosines[j];
    sinAmplitudes[j] = sines[j];
  }
  return other;
}

}  // namespace quillane
