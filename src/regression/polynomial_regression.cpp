// Least-squares polynomial over a segment of a series, the raw index x_j = j as abscissa.
//
// The normal equations of the segment j = first .. first + span (normal_equations.h) are
// solved by solveGauss into coefficients[1 .. m+1] (coefficients[i+1] multiplies x^i), then
//   fitted[j] = (sum_{i=1..m} x_j^i coefficients[i+1]) + coefficients[1],
// the constant added last, every power x^i by square-and-multiply (a point's squarings shared
// by all its exponents, which gives the same bits as forming each power afresh). The abscissa is
// neither shifted nor scaled, so the normal equations lose conditioning fast with the degree
// and with large indices; these bits are what this order gives. Every read of series precedes
// the first write of fitted, so fitted may be series.
#include "regression/polynomial_regression.h"

#include "frame/working_storage.h"
#include "regression/degree_dispatch.h"
#include "regression/integer_power.h"
#include "regression/normal_equations.h"
#include "regression/solve_gauss.h"

namespace quillane {
namespace {

constexpr std::int32_t maxDegree = maxGaussOrder - 1;
static_assert(maxDegree == maxRegressionDegree, "one degree range for storage and dispatch");
constexpr std::int32_t matrixRows = gaussCapacity;
constexpr std::int32_t powerSumCapacity = 2 * gaussCapacity;

// The calls this routine rejects, writing nothing: a degree the ten-entry storage cannot hold,
// a segment starting before the arrays, or a last index past the 32-bit range.
bool withinCapacity(std::int32_t span, std::int32_t firstIndex, std::int32_t degree) {
  const std::int64_t lastIndex = lastSegmentIndex(span, firstIndex);
  return degree >= 0 && degree <= maxDegree && firstIndex >= 0 &&
         lastIndex <= INT32_MAX;
}

// fitted[j] = (sum_{i=1..M} x_j^i coefficients[i+1]) + coefficients[1] over the segment, the
// powers of each point formed once by integerPowers.
template <int M>
struct PolynomialValues {
  static void run(std::int64_t first, std::int64_t last, const double* coefficients,
                  double* fitted) {
    double c[M + 2];
    for (int i = 1; i <= M + 1; ++i) {
      c[i] = coefficients[i];
    }
    for (std::int64_t j = first; j <= last; ++j) {
      double powers[M + 1];
      integerPowers<M>(static_cast<double>(j), powers);
      double t = 0.0;
      for (int i = 1; i <= M; ++i) {
        t = t + powers[i] * c[i + 1];
      }
      fitted[j] = t + c[1];
    }
  }
};

}  // namespace

void fitPolynomial(std::int32_t span, std::int32_t firstIndex, std::int32_t degree,
                   const double* series, double* fitted) {
  if (!withinCapacity(span, firstIndex, degree)) {
    return;
  }
  // Ten matrix rows (row 0 first), rightHandSide, coefficients, powerSums: thirteen blocks,
  // released in the same order on every exit.
  WorkingStorage<matrixRows + 3> storage;
  double* matrix[matrixRows];
  for (double*& row : matrix) {
    row = storage.obtain(gaussCapacity);
  }
  double* rightHandSide = storage.obtain(gaussCapacity);
  double* coefficients = storage.obtain(gaussCapacity);
  double* powerSums = storage.obtain(powerSumCapacity);

  const std::int32_t m = degree;
  sumIndexPowers(span, firstIndex, m, powerSums);
  sumWeightedSeries(span, firstIndex, m, series, rightHandSide);
  fillNormalMatrix(m, powerSums, matrix);
  if (!solveGauss(matrix, rightHandSide, coefficients, m + 1)) {
    return;
  }

  forDegree<PolynomialValues>(m, static_cast<std::int64_t>(firstIndex),
                              lastSegmentIndex(span, firstIndex),
                              static_cast<const double*>(coefficients), fitted);
}

}  // namespace quillane
