// Worked cases of the elimination solver and the polynomial regression, shared by every test
// host (plain C++17, no framework).
//
// Values are exact doubles: either exact by construction (small integers, halves, quarters), or
// the shortest decimal that round-trips to the double the stated order of operations gives, so
// a host compares bit patterns after parsing the literal. A NaN entry (`anyNaN`) stands for
// "some NaN": the sign and payload of a NaN from 0/0 are not part of the contract. Where only a
// bound is known the table says so next to it.
#ifndef QUILLANE_TESTS_VECTORS_REGRESSION_VECTORS_H
#define QUILLANE_TESTS_VECTORS_REGRESSION_VECTORS_H

#include <cstdint>
#include <limits>

namespace quillane::vectors {

constexpr double anyNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// ---- solveGauss -------------------------------------------------------------------------------
// Entries are listed from index 1 (the solver's index 0 is never used): matrix[r - 1][c - 1]
// holds entry [r][c].

constexpr int maxGaussCaseOrder = 3;

struct GaussCase {
  const char* name;
  std::int32_t order;
  double matrix[maxGaussCaseOrder][maxGaussCaseOrder];
  double rightHandSide[maxGaussCaseOrder];
  bool solved;  // false: singular, solution untouched
  double solution[maxGaussCaseOrder];
  // The upper-triangular factor and transformed right-hand side, where derived by hand.
  bool eliminationGiven;
  double eliminated[maxGaussCaseOrder][maxGaussCaseOrder];
  double transformedRightHandSide[maxGaussCaseOrder];
};

constexpr GaussCase gaussCases[] = {
    // Column 1 picks row 2 (1 beats 0): the rows are exchanged.
    {"Exchange", 2, {{0, 1}, {1, 0}}, {3, 4}, true, {4, 3}, true, {{1, 0}, {0, 1}}, {4, 3}},
    // Equal magnitudes: the smaller index stays the pivot, f = -1.
    {"TieKeepsFirstRow", 2, {{2, 1}, {-2, 3}}, {5, 2}, true, {1.625, 1.75},
     true, {{2, 1}, {0, 4}}, {5, 7}},
    // Rank 1: row 2 is the pivot, f = 1 * (1/3); f * 9 rounds to 3 and f * 21 to 7, so the
    // last pivot and right-hand side are exactly 0 and 0/0 spreads NaN; still solved.
    {"RankOneGivesNaN", 2, {{1, 3}, {3, 9}}, {7, 21}, true, {anyNaN, anyNaN},
     true, {{3, 9}, {0, 0}}, {21, 0}},
    // Two exchanges (row 3 in column 1, then row 3 in column 2), solution exactly 1, 1, 1.
    {"TwoExchanges", 3, {{2, 1, 1}, {4, 3, 3}, {8, 7, 9}}, {4, 10, 24}, true, {1, 1, 1},
     false, {}, {}},
    {"FirstColumnZero", 3, {{0, 1, 2}, {0, 3, 4}, {0, 5, 6}}, {1, 2, 3}, false, {}, false, {}, {}},
    {"FirstColumnNaN", 2, {{anyNaN, 1}, {anyNaN, 2}}, {1, 2}, false, {}, false, {}, {}},
    {"FirstColumnZeroAndNaN", 2, {{0, 1}, {anyNaN, 2}}, {1, 2}, false, {}, false, {}, {}},
    // Column 1 eliminates to rows [0, 0, 1] and [0, 0, 2]: column 2 has no pivot.
    {"SecondColumnZero", 3, {{1, 1, 1}, {1, 1, 2}, {1, 1, 3}}, {1, 2, 3}, false, {}, false, {},
     {}},
    // Order 1: one division, the divisor never tested.
    {"OneEquation", 1, {{4}}, {10}, true, {2.5}, true, {{4}}, {10}},
    {"OneEquationZeroPositive", 1, {{0}}, {10}, true, {infinity}, true, {{0}}, {10}},
    {"OneEquationZeroNegative", 1, {{0}}, {-10}, true, {-infinity}, true, {{0}}, {-10}},
    {"OneEquationZeroOverZero", 1, {{0}}, {0}, true, {anyNaN}, true, {{0}}, {0}},
};

// ---- iRegrV1 ----------------------------------------------------------------------------------

constexpr int regressionSeriesLength = 8;

enum class RegressionOutcome {
  fitted,     // fitted[firstIndex .. firstIndex + span] == expected there, exact bits
  writesNaN,  // every element of the segment becomes NaN
  untouched,  // nothing written anywhere
};

struct RegressionCase {
  const char* name;
  std::int32_t span;
  std::int32_t firstIndex;
  std::int32_t degree;
  double series[regressionSeriesLength];
  RegressionOutcome outcome;
  double expected[regressionSeriesLength];  // indexed like fitted; used inside the segment
};

// Elements outside each segment hold 100 + j, so a read outside the segment would show.
constexpr RegressionCase regressionCases[] = {
    {"DegreeZeroIsMean", 4, 2, 0, {100, 101, 1, 2, 3, 4, 5, 107}, RegressionOutcome::fitted,
     {0, 0, 3.0, 3.0, 3.0, 3.0, 3.0, 0}},
    {"SinglePointDegreeZeroCopies", 0, 4, 0, {100, 101, 102, 103, 0.1, 105, 106, 107},
     RegressionOutcome::fitted, {0, 0, 0, 0, 0.1, 0, 0, 0}},
    // The least-squares line 9/7 + (31/35) j, to rounding.
    {"Line", 5, 0, 1, {1, 3, 2, 5, 4, 6, 106, 107}, RegressionOutcome::fitted,
     {1.2857142857142843, 2.1714285714285704, 3.0571428571428565, 3.9428571428571426,
      4.828571428571429, 5.714285714285715, 0, 0}},
    {"ThreePointsInterpolate", 2, 0, 2, {1, 4, 2, 103, 104, 105, 106, 107},
     RegressionOutcome::fitted, {1.0, 3.9999999999999956, 2.0, 0, 0, 0, 0, 0}},
    // Fewer points than coefficients: rounding decides between a zero last pivot (NaN written)
    // and a zero pivot column (singular, nothing written).
    {"OnePointLineAtZero", 0, 0, 1, {5, 101, 102, 103, 104, 105, 106, 107},
     RegressionOutcome::writesNaN, {}},
    {"OnePointLineAtThree", 0, 3, 1, {100, 101, 102, 5, 104, 105, 106, 107},
     RegressionOutcome::writesNaN, {}},
    {"TwoPointsQuadratic", 1, 0, 2, {5, 6, 102, 103, 104, 105, 106, 107},
     RegressionOutcome::writesNaN, {}},
    {"OnePointQuadraticAtZeroSingular", 0, 0, 2, {5, 101, 102, 103, 104, 105, 106, 107},
     RegressionOutcome::untouched, {}},
};

// The exact quadratic y_j = 2 - 0.5 j + 0.25 j^2, j = 0 .. 19 (every y_j exact), fitted over
// j = 3 .. 13 with degree 2. Power sums and right-hand side are exact integers and halves;
// the coefficients and three fitted values are exact bits; the other fitted values are only
// bounded: none lies further than 1.25e-14 from the quadratic.
struct QuadraticCase {
  std::int32_t length;
  std::int32_t span;
  std::int32_t firstIndex;
  std::int32_t degree;
  double constant, linear, square;  // the generating polynomial
  double powerSums[5];              // powerSums[1 .. 5]
  double rightHandSide[3];          // rightHandSide[1 .. 3]
  double coefficients[3];           // coefficients[1 .. 3]
  struct Point {
    std::int32_t index;
    double value;
  } exactFitted[3];
  double bound;
};

constexpr QuadraticCase quadraticCase = {
    20,
    10,
    3,
    2,
    2.0,
    -0.5,
    0.25,
    {11, 88, 814, 8272, 89254},
    {181.5, 1837, 19805.5},
    {2.000000000000045, -0.5000000000000141, 0.2500000000000009},
    {{3, 2.7500000000000107}, {12, 32.0}, {13, 37.75000000000001}},
    1.25e-14,
};

// Calls the routine rejects without reading or writing anything: a degree the ten-entry
// storage cannot hold, a segment starting before the arrays, a last index past 32 bits.
struct RejectedCall {
  const char* name;
  std::int32_t span;
  std::int32_t firstIndex;
  std::int32_t degree;
};

constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();

constexpr RejectedCall rejectedCalls[] = {
    {"DegreeMinusOne", 4, 0, -1},
    {"DegreeNine", 4, 0, 9},
    {"DegreeMostNegative", 4, 0, int32Min},
    {"FirstIndexMinusOne", 2, -1, 0},
    {"FirstIndexMostNegative", 2, int32Min, 1},
    {"LastIndexOverflowsByOne", 1, int32Max, 0},
    {"LastIndexOverflowsBySpan", int32Max, 1, 2},
};

}  // namespace quillane::vectors

#endif  // QUILLANE_TESTS_VECTORS_REGRESSION_VECTORS_H
