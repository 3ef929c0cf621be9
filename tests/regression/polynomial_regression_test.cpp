// iRegrV1: worked fits, the NaN-writing and singular cases, empty segments, fitted == series,
// the largest degree, the rejected calls, and exact recovery of synthetic polynomials.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "quillane.h"
#include "support/exact.h"
#include "vectors/regression_vectors.h"

namespace quillane::vectors {
inline void PrintTo(const RegressionCase& c, std::ostream* out) { *out << c.name; }
inline void PrintTo(const RejectedCall& c, std::ostream* out) { *out << c.name; }
}  // namespace quillane::vectors

namespace quillane::testing {
namespace {

using vectors::RegressionCase;
using vectors::RegressionOutcome;

constexpr double anySeries[] = {3, 1, 4, 1, 5, 9, 2, 6};

GuardedArray seriesOf(const double* values, std::size_t n) {
  GuardedArray array(n);
  for (std::size_t i = 0; i < n; ++i) array[i] = values[i];
  return array;
}

bool inSegment(std::size_t j, std::int32_t span, std::int32_t firstIndex) {
  const auto index = static_cast<std::int64_t>(j);
  return index >= firstIndex && index <= static_cast<std::int64_t>(firstIndex) + span;
}

// Checks fitted after a call: the segment holds the outcome, every other element (guards
// included) still holds what `before` held.
void expectOutcome(const RegressionCase& c, const GuardedArray& fitted,
                   const std::vector<std::uint64_t>& before) {
  const std::vector<std::uint64_t> after = fitted.snapshot();
  for (std::size_t k = 0; k < after.size(); ++k) {
    const std::size_t j = k - GuardedArray::guard;  // wraps for the leading guard
    const bool written = k >= GuardedArray::guard && j < fitted.size() &&
                         inSegment(j, c.span, c.firstIndex) &&
                         c.outcome != RegressionOutcome::untouched;
    if (!written) {
      EXPECT_EQ(after[k], before[k]) << "element " << static_cast<std::int64_t>(j) << " written";
    } else if (c.outcome == RegressionOutcome::writesNaN) {
      EXPECT_TRUE(std::isnan(fitted[j])) << j << ": " << describe(fitted[j]);
    } else {
      EXPECT_SAME_BITS(fitted[j], c.expected[j]) << "fitted[" << j << "]";
    }
  }
}

class WorkedRegression : public ::testing::TestWithParam<RegressionCase> {};

TEST_P(WorkedRegression, SeparateArrays) {
  const RegressionCase& c = GetParam();
  const GuardedArray series = seriesOf(c.series, vectors::regressionSeriesLength);
  GuardedArray fitted(vectors::regressionSeriesLength);
  const auto seriesBefore = series.snapshot();
  const auto fittedBefore = fitted.snapshot();
  iRegrV1(c.span, c.firstIndex, c.degree, series.data(), fitted.data());
  expectOutcome(c, fitted, fittedBefore);
  EXPECT_EQ(series.snapshot(), seriesBefore);
}

// Every read of series precedes the first write, so fitting in place gives the same values
// and leaves the series outside the segment as it was.
TEST_P(WorkedRegression, FittedIsSeries) {
  const RegressionCase& c = GetParam();
  GuardedArray inPlace = seriesOf(c.series, vectors::regressionSeriesLength);
  const auto before = inPlace.snapshot();
  iRegrV1(c.span, c.firstIndex, c.degree, inPlace.data(), inPlace.data());
  expectOutcome(c, inPlace, before);
}

INSTANTIATE_TEST_SUITE_P(Regression, WorkedRegression,
                         ::testing::ValuesIn(vectors::regressionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The exact quadratic comes back to within rounding, with three values to the bit.
class QuadraticFit : public ::testing::TestWithParam<bool> {};

TEST_P(QuadraticFit, WithinBoundAndExactWhereGiven) {
  const bool inPlace = GetParam();
  const auto& q = vectors::quadraticCase;
  const auto n = static_cast<std::size_t>(q.length);
  std::vector<double> truth(n);
  GuardedArray series(n), separate(n);
  for (std::size_t j = 0; j < n; ++j) {
    const double x = static_cast<double>(j);
    truth[j] = series[j] = q.constant + q.linear * x + q.square * x * x;  // exact
  }
  GuardedArray& fitted = inPlace ? series : separate;
  const auto before = fitted.snapshot();

  iRegrV1(q.span, q.firstIndex, q.degree, series.data(), fitted.data());

  for (const auto& point : q.exactFitted) {
    EXPECT_SAME_BITS(fitted[static_cast<std::size_t>(point.index)], point.value)
        << "fitted[" << point.index << "]";
  }
  for (std::size_t j = 0; j < n; ++j) {
    if (inSegment(j, q.span, q.firstIndex)) {
      EXPECT_LE(std::fabs(fitted[j] - truth[j]), q.bound) << "fitted[" << j << "]";
    } else {
      EXPECT_EQ(bitsOf(fitted[j]), before[j + GuardedArray::guard]) << "element " << j;
    }
  }
  EXPECT_TRUE(fitted.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Regression, QuadraticFit, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InPlace" : "Separate"; });

// No points: the solve reports a singular system for degree >= 1, and for degree 0 the
// evaluation range is empty; either way nothing is written.
TEST(PolynomialRegression, EmptySegmentWritesNothing) {
  const GuardedArray series = seriesOf(anySeries, 8);
  for (std::int32_t degree = 0; degree <= 8; ++degree) {
    for (std::int32_t first : {0, 5}) {
      for (std::int32_t span : {-1, -2, -100}) {
        SCOPED_TRACE(::testing::Message() << degree << ", " << first << ", " << span);
        GuardedArray fitted(8);
        const auto before = fitted.snapshot();
        iRegrV1(span, first, degree, series.data(), fitted.data());
        EXPECT_EQ(fitted.snapshot(), before);
      }
    }
  }
}

// Rejected calls read and write nothing: the degree 9 would index past the ten-entry
// vectors, a negative first index before the arrays, and an overflowing last index is
// undefined. A read at any of these indices would fault or show in the guards.
class RejectedRegression : public ::testing::TestWithParam<vectors::RejectedCall> {};

TEST_P(RejectedRegression, WritesNothing) {
  const vectors::RejectedCall& c = GetParam();
  const GuardedArray series = seriesOf(anySeries, 8);
  GuardedArray fitted(8);
  const auto before = fitted.snapshot();
  iRegrV1(c.span, c.firstIndex, c.degree, series.data(), fitted.data());
  EXPECT_EQ(fitted.snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Regression, RejectedRegression,
                         ::testing::ValuesIn(vectors::rejectedCalls),
                         [](const auto& info) { return std::string(info.param.name); });

// Evaluates sum_i coefficients[i] j^i in exact integer arithmetic (the values stay far below
// 2^53, so the conversion to double is exact).
double polynomialAt(const std::vector<std::int64_t>& coefficients, std::int64_t j) {
  std::int64_t value = 0;
  std::int64_t power = 1;
  for (std::int64_t a : coefficients) {
    value += a * power;
    power *= j;
  }
  return static_cast<double>(value);
}

// Independent check: a polynomial of degree d fitted with degree d over points at small
// indices comes back to within a relative bound. The raw-index normal equations are
// ill-conditioned (the power sums grow like j^(2d)), so the bound grows with the degree;
// each is about ten times the largest error seen over these cases (0, 2.3e-15, 4.3e-14,
// 3.1e-13, 2.9e-12 relative to the largest value). Degree 0 is exact: the mean of equal
// integers.
TEST(PolynomialRegression, RecoversSyntheticPolynomials) {
  const std::vector<std::vector<std::int64_t>> polynomials = {
      {7}, {-3, 2}, {5, -4, 1}, {1, 2, -3, 1}, {-2, 0, 3, -1, 1}};
  const double relativeBound[] = {0.0, 2e-14, 5e-13, 3e-12, 3e-11};
  for (const auto& p : polynomials) {
    const auto degree = static_cast<std::int32_t>(p.size() - 1);
    for (std::int32_t first = 0; first <= 6; ++first) {
      for (std::int32_t span = degree; span <= 15; ++span) {
        SCOPED_TRACE(::testing::Message() << "degree " << degree << ", first " << first
                                          << ", span " << span);
        const auto n = static_cast<std::size_t>(first + span + 1);
        GuardedArray series(n), fitted(n);
        double scale = 0.0;
        for (std::size_t j = 0; j < n; ++j) {
          series[j] = polynomialAt(p, static_cast<std::int64_t>(j));
          scale = std::fmax(scale, std::fabs(series[j]));
        }
        iRegrV1(span, first, degree, series.data(), fitted.data());
        for (std::size_t j = static_cast<std::size_t>(first); j < n; ++j) {
          EXPECT_LE(std::fabs(fitted[j] - series[j]), relativeBound[degree] * scale)
              << "fitted[" << j << "] = " << describe(fitted[j]);
        }
        EXPECT_TRUE(fitted.guardsIntact());
      }
    }
  }
}

// Degree 8, the largest, over nine to seventeen points: the fit stays within the working
// storage and the segment, and recovers a degree-8 polynomial at indices 0 .. 16 to a loose
// bound: the normal matrix holds sums of j^16 there, around 10^19, and the largest error seen
// is 2.3e-11 relative to the largest value.
TEST(PolynomialRegression, LargestDegreeStaysWithinStorage) {
  const std::vector<std::int64_t> p = {1, -1, 1, -1, 1, -1, 1, -1, 1};
  for (std::int32_t span = 8; span <= 16; ++span) {
    SCOPED_TRACE(span);
    const auto n = static_cast<std::size_t>(span + 1);
    GuardedArray series(n), fitted(n);
    double scale = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
      series[j] = polynomialAt(p, static_cast<std::int64_t>(j));
      scale = std::fmax(scale, std::fabs(series[j]));
    }
    iRegrV1(span, 0, 8, series.data(), fitted.data());
    for (std::size_t j = 0; j < n; ++j) {
      EXPECT_LE(std::fabs(fitted[j] - series[j]), 2.5e-10 * scale) << j;
    }
    EXPECT_TRUE(fitted.guardsIntact());
  }
}

}  // namespace
}  // namespace quillane::testing
