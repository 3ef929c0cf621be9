// Least-squares polynomial over a segment of a series, the raw index x_j = j as abscissa.
//
// With m the degree and the segment j = first .. first + span (span + 1 points):
//   powerSums[1]   = span + 1                    (the count, not a sum)
//   powerSums[k+1] = sum_j x_j^k,                k = 1 .. 2m
//   rhs[r]         = sum_j x_j^(r-1) y_j,        r = 1 .. m+1   (r = 1: the plain sum of y)
//   matrix[r][c]   = powerSums[r + c - 1]        (symmetric, constant along anti-diagonals)
// solved by solveGauss into coefficients[1 .. m+1] (coefficients[i+1] multiplies x^i), then
//   fitted[j] = (sum_{i=1..m} x_j^i coefficients[i+1]) + coefficients[1],
// the constant added last. Sums run from 0 in ascending j, and every power is x^k by
// square-and-multiply; a point's squarings are shared by all its exponents (integerPowers),
// which gives the same bits as forming each power afresh. The abscissa is neither shifted nor
// scaled, so the normal equations lose conditioning fast with the degree and with large
// indices; these bits are what this order gives. Every read of series precedes the first write of fitted, so fitted may be series.
#include <cstdint>
#include <utility>

#include "quillane.h"

#include "frame/export_guard.h"
#include "frame/working_storage.h"
#include "regression/integer_power.h"
#include "regression/solve_gauss.h"

namespace quillane {
namespace {

constexpr std::int32_t maxDegree = maxGaussOrder - 1;
constexpr std::int32_t matrixRows = gaussCapacity;
constexpr std::int32_t powerSumCapacity = 2 * gaussCapacity;

// The calls this routine rejects, writing nothing: a degree the ten-entry storage cannot hold,
// a segment starting before the arrays, or a last index past the 32-bit range.
bool withinCapacity(std::int32_t span, std::int32_t firstIndex, std::int32_t degree) {
  const std::int64_t lastIndex = static_cast<std::int64_t>(firstIndex) + span;
  return degree >= 0 && degree <= maxDegree && firstIndex >= 0 &&
         lastIndex <= INT32_MAX;
}

// The sums of the normal equations in one pass over the segment: for each point its powers
// x^1 .. x^(2M) are formed once (integerPowers, bit for bit the square-and-multiply powers) and
// feed every power sum and right-hand-side entry. Each sum still runs over ascending j from 0.0
// on its own, so the values are those of one pass per sum.
template <int M>
void sumNormalEquations(std::int64_t first, std::int64_t last, const double* series,
                        double* powerSums, double* rightHandSide) {
  double sums[2 * M + 1] = {};
  double moments[M + 1] = {};
  for (std::int64_t j = first; j <= last; ++j) {
    double powers[2 * M + 1];
    integerPowers<2 * M>(static_cast<double>(j), powers);
    const double y = series[j];
    moments[0] = moments[0] + y;
    for (int r = 1; r <= M; ++r) {
      moments[r] = moments[r] + powers[r] * y;
    }
    for (int k = 1; k <= 2 * M; ++k) {
      sums[k] = sums[k] + powers[k];
    }
  }
  for (int k = 1; k <= 2 * M; ++k) {
    powerSums[k + 1] = sums[k];
  }
  for (int r = 0; r <= M; ++r) {
    rightHandSide[r + 1] = moments[r];
  }
}

// fitted[j] = (sum_{i=1..M} x_j^i coefficients[i+1]) + coefficients[1] over the segment.
template <int M>
void evaluatePolynomial(std::int64_t first, std::int64_t last, const double* coefficients,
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

template <int M>
void fitPolynomialOfDegree(std::int32_t span, std::int32_t firstIndex, const double* series,
                           double* fitted, double* const* matrix, double* rightHandSide,
                           double* coefficients, double* powerSums) {
  const std::int64_t first = firstIndex;
  const std::int64_t last = first + span;
  powerSums[1] = static_cast<double>(span) + 1.0;
  sumNormalEquations<M>(first, last, series, powerSums, rightHandSide);
  for (std::int32_t r = 1; r <= M + 1; ++r) {
    for (std::int32_t c = 1; c <= M + 1; ++c) {
      matrix[r][c] = powerSums[r + c - 1];
    }
  }
  if (!solveGauss(matrix, rightHandSide, coefficients, M + 1)) {
    return;
  }
  evaluatePolynomial<M>(first, last, coefficients, fitted);
}

template <int... Degrees>
void fitPolynomialDispatch(std::integer_sequence<int, Degrees...>, std::int32_t degree,
                           std::int32_t span, std::int32_t firstIndex, const double* series,
                           double* fitted, double* const* matrix, double* rightHandSide,
                           double* coefficients, double* powerSums) {
  using Fit = void (*)(std::int32_t, std::int32_t, const double*, double*, double* const*,
                       double*, double*, double*);
  static constexpr Fit fits[] = {&fitPolynomialOfDegree<Degrees>...};
  fits[degree](span, firstIndex, series, fitted, matrix, rightHandSide, coefficients, powerSums);
}

void fitPolynomial(std::int32_t span, std::int32_t firstIndex, std::int32_t degree,
                   const double* series, double* fitted) {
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
  fitPolynomialDispatch(std::make_integer_sequence<int, maxDegree + 1>{}, degree, span,
                        firstIndex, series, fitted, matrix, rightHandSide, coefficients,
                        powerSums);
}

}  // namespace
}  // namespace quillane

extern "C" QUILLANE_API void QUILLANE_CALL iRegrV1(std::int32_t span, std::int32_t firstIndex,
                                                   std::int32_t degree, const double* series,
                                                   double* fitted) {
  if (!quillane::withinCapacity(span, firstIndex, degree)) {
    return;
  }
  quillane::runExport(
      [&] { quillane::fitPolynomial(span, firstIndex, degree, series, fitted); });
}
