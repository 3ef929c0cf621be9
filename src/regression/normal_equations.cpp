// Power sums, right-hand side and matrix of the regression's normal equations; the formulas and
// their order are in normal_equations.h.
//
// Each sum runs over ascending j from 0.0 on its own, exactly as one pass per sum would; but
// all sums of one kind are taken in a single pass, and a point's powers x^1 .. x^K are formed
// once for all of them (integerPowers: the square-and-multiply bits, each power one product of
// a lower power and a shared squaring).
#include "regression/normal_equations.h"

#include "regression/degree_dispatch.h"
#include "regression/integer_power.h"

namespace quillane {
namespace {

template <int M>
struct IndexPowerSums {
  static void run(std::int64_t first, std::int64_t last, double* powerSums) {
    double sums[2 * M + 1] = {};
    for (std::int64_t j = first; j <= last; ++j) {
      double powers[2 * M + 1];
      integerPowers<2 * M>(static_cast<double>(j), powers);
      for (int k = 1; k <= 2 * M; ++k) {
        sums[k] = sums[k] + powers[k];
      }
    }
    for (int k = 1; k <= 2 * M; ++k) {
      powerSums[k + 1] = sums[k];
    }
  }
};

template <int M>
struct WeightedSeriesSums {
  static void run(std::int64_t first, std::int64_t last, const double* series,
                  double* rightHandSide) {
    double sums[M + 1] = {};
    for (std::int64_t j = first; j <= last; ++j) {
      double powers[M + 1];
      integerPowers<M>(static_cast<double>(j), powers);
      const double y = series[j];
      sums[0] = sums[0] + y;
      for (int r = 1; r <= M; ++r) {
        sums[r] = sums[r] + powers[r] * y;
      }
    }
    for (int r = 0; r <= M; ++r) {
      rightHandSide[r + 1] = sums[r];
    }
  }
};

// A negative degree sums nothing beyond the count and the plain sum, as degree 0 does.
std::int32_t supportedDegree(std::int32_t degree) { return degree < 0 ? 0 : degree; }

}  // namespace

void sumIndexPowers(std::int32_t span, std::int32_t firstIndex, std::int32_t degree,
                    double* powerSums) {
  powerSums[1] = static_cast<double>(span) + 1.0;
  forDegree<IndexPowerSums>(supportedDegree(degree), static_cast<std::int64_t>(firstIndex),
                            lastSegmentIndex(span, firstIndex), powerSums);
}

void sumWeightedSeries(std::int32_t span, std::int32_t firstIndex, std::int32_t degree,
                       const double* series, double* rightHandSide) {
  forDegree<WeightedSeriesSums>(supportedDegree(degree), static_cast<std::int64_t>(firstIndex),
                                lastSegmentIndex(span, firstIndex), series, rightHandSide);
}

void fillNormalMatrix(std::int32_t degree, const double* powerSums, double* const* matrix) {
  for (std::int32_t r = 1; r <= degree + 1; ++r) {
    for (std::int32_t c = 1; c <= degree + 1; ++c) {
      matrix[r][c] = powerSums[r + c - 1];
    }
  }
}

}  // namespace quillane
