// Worked cases of the trend filter: coefficient blocks, smoothing weights and trends.
//
// Plain C++17 tables with no test-framework dependency, shared by every test host.
//
// Where a value is stated to the last bit it is held as the 17-digit decimal (which reads back
// as exactly that double) or as its 64-bit pattern. The trend patterns were derived by
// derive_trend_bits.py, which follows the documented order of operations in Python floats
// (each operation rounded on its own) without using the library; every host must give them.
// Where a value is stated to a number of significant digits, the test allows half a unit in the
// last stated digit, which is exactly what rounding to that many digits can hide.
#ifndef QUILLANE_TESTS_VECTORS_TREND_VECTORS_H
#define QUILLANE_TESTS_VECTORS_TREND_VECTORS_H

#include <cstdint>

namespace quillane::vectors {

inline constexpr int coefficientSlots = 7;
inline constexpr int reservedSlot = 3;

// ---------------------------------------------------------------------------------------------
// prepareHPFDLL blocks to the last bit. Slot 3 is never written; its entry here is unused.
// Period 2: sin(pi/2) rounds to exactly 1, so the block is exact on any host. Period 6: the
// bits that a correctly rounded sine gives (the C library's sine is, at this argument). A
// negative period gives the block of its magnitude.
struct CoefficientBlockCase {
  std::int32_t period;
  double slots[coefficientSlots];
};

inline constexpr CoefficientBlockCase coefficientBlockCases[] = {
    {2, {0.0625, 1.0625, -0.125, 0.0, -0.25, 1.3125, 1.375}},
    {6,
     {1.0000000000000004, 2.0000000000000004, -2.000000000000001, 0.0, -4.000000000000002,
      6.000000000000002, 7.000000000000002}},
    {-6,
     {1.0000000000000004, 2.0000000000000004, -2.000000000000001, 0.0, -4.000000000000002,
      6.000000000000002, 7.000000000000002}},
};

// ---------------------------------------------------------------------------------------------
// The smoothing weight lambda = 1 / (16 sin^4(pi / period)) to six significant digits.
// tolerance: half a unit in the sixth significant digit; 0 where the weight is exact.
struct LambdaCase {
  std::int32_t period;
  double lambda;
  double tolerance;
};

inline constexpr LambdaCase lambdaCases[] = {
    {2, 0.0625, 0.0},        {3, 0.111111, 0.5e-6},   {4, 0.25, 0.5e-6},
    {5, 0.523607, 0.5e-6},   {6, 1.0, 0.5e-5},        {8, 2.91421, 0.5e-5},
    {10, 6.85410, 0.5e-5},   {12, 13.9282, 0.5e-4},   {20, 104.364, 0.5e-3},
    {24, 215.322, 0.5e-3},   {40, 1649.33, 0.5e-2},   {100, 64204.6, 0.5e-1},
};

// Period 1: sin of the double nearest pi is about 1.2246e-16, not 0, so lambda is huge but
// finite (stated to five digits), and the 1 added for slot 1 is lost in rounding.
inline constexpr std::int32_t hugeLambdaPeriod = 1;
inline constexpr double hugeLambda = 2.7787e62;
inline constexpr double hugeLambdaTolerance = 0.00005e62;

// ---------------------------------------------------------------------------------------------
// HPFDLL trends. `bits` is the result to the last bit. `stated` is the value as commonly quoted:
// to `significantDigits` digits, or (significantDigits 0) the exact solution for lambda = 1,
// which the prepared weight of period 6 misses by two units in the last place; those are
// checked within statedUlpsAtLambdaOne units in the last place of the stated value.
inline constexpr int maxTrendValues = 8;
inline constexpr int statedUlpsAtLambdaOne = 8;

struct TrendCase {
  const char* name;
  std::int32_t period;
  std::int32_t valueCount;
  double series[maxTrendValues];
  int significantDigits;
  double stated[maxTrendValues];
  std::uint64_t bits[maxTrendValues];
};

inline constexpr TrendCase trendCases[] = {
    // lambda = 1: 13/12, 13/6, 19/6, 23/6, 19/4 in exact arithmetic.
    {"Period6FiveValues", 6, 5, {1, 2, 4, 3, 5}, 6,
     {1.08333, 2.16667, 3.16667, 3.83333, 4.75000},
     {0x3ff1555555555556, 0x4001555555555558, 0x400955555555555a, 0x400eaaaaaaaaaaae,
      0x4013000000000001}},
    {"Period10EightValues", 10, 8, {3, 1, 4, 1, 5, 9, 2, 6}, 6,
     {2.04319, 2.43412, 2.96466, 3.56515, 4.31701, 4.92742, 5.20317, 5.54527},
     {0x40005872c7f278a7, 0x40037916105cb121, 0x4007b79e65dae24a, 0x400c856cf7eeb786,
      0x4011449f7db7ac49, 0x4013b5ad5eb7d70a, 0x4014d00cee01eded, 0x40162e5c1a822cbf}},
    {"Period2FiveValues", 2, 5, {1, 2, 4, 3, 5}, 6,
     {0.980108, 2.15160, 3.64135, 3.34207, 4.88487},
     {0x3fef5d0c7fc4beb9, 0x40013678ab97afc2, 0x400d217c382b34ed, 0x400abc910d1dc823,
      0x40138a1b779711bf}},
    // Three values: the closed form v = lambda (s / (1 + lambda 6)), s = (y0 - 2 y1) + y2,
    // trend y0 - v, y1 + 2 v, y2 - v; a constant and a line (s = 0) come back exactly. The bent
    // series solves (2, -2, 1; -2, 5, -2; 1, -2, 2) x = y: 6/7, 16/7, 27/7 for lambda = 1.
    {"Period6ThreeOnes", 6, 3, {1, 1, 1}, 0, {1.0, 1.0, 1.0},
     {0x3ff0000000000000, 0x3ff0000000000000, 0x3ff0000000000000}},
    {"Period6ThreeLine", 6, 3, {1, 2, 3}, 0, {1.0, 2.0, 3.0},
     {0x3ff0000000000000, 0x4000000000000000, 0x4008000000000000}},
    {"Period6ThreeBent", 6, 3, {1, 2, 4}, 0, {6.0 / 7, 16.0 / 7, 27.0 / 7},
     {0x3feb6db6db6db6dc, 0x4002492492492492, 0x400edb6db6db6db7}},
    // Two values have no second difference: the trend is the series itself.
    {"Period6TwoOnes", 6, 2, {1, 1}, 0, {1.0, 1.0}, {0x3ff0000000000000, 0x3ff0000000000000}},
    {"Period6TwoLine", 6, 2, {1, 2}, 0, {1.0, 2.0}, {0x3ff0000000000000, 0x4000000000000000}},
};

// ---------------------------------------------------------------------------------------------
// A straight line y[i] = intercept + slope i (n >= 4) lies in the null space of the second
// difference and comes back unchanged up to rounding, within the stated absolute bound.
struct StraightLineCase {
  const char* name;
  std::int32_t period;
  std::int32_t valueCount;
  double intercept;
  double slope;
  double tolerance;
};

inline constexpr StraightLineCase straightLineCases[] = {
    {"TwoHundredOnes", 6, 200, 1.0, 0.0, 1.4e-15},
    {"RisingLine", 6, 5, 2.0, 0.5, 2e-15},
};

// Periods whose every trend value is NaN for n >= 4: period 0 makes lambda NaN; period 1 makes
// it so large that the unit diagonal is lost and the pivots vanish.
inline constexpr std::int32_t nanTrendPeriods[] = {0, 1};

// ---------------------------------------------------------------------------------------------
// HPFDLLnoLambda: the window series[firstIndex ..] with a block from prepareHPFDLL(period)
// gives trendCases[sameAs] to the last bit; trend[valueCount ..] keep what they held.
inline constexpr int maxWindowSeries = 7;

struct WindowCase {
  const char* name;
  std::int32_t period;
  std::int32_t valueCount;
  std::int32_t firstIndex;
  std::int32_t seriesLength;
  double series[maxWindowSeries];
  int sameAs;
};

inline constexpr WindowCase windowCases[] = {
    {"Period6FromIndex2", 6, 5, 2, 7, {9, 9, 1, 2, 4, 3, 5}, 0},
};

// A block filled by hand with lambda = 1 exactly (slot 3 is never read, so any value may stand
// there). The exact solution is 13/12, 13/6, 19/6, 23/6, 19/4; the solve's own rounding stays
// within handBlockUlps units in the last place of it.
inline constexpr int handBlockUlps = 4;

struct HandBlockCase {
  double block[coefficientSlots];
  std::int32_t valueCount;
  double series[5];
  double exact[5];
  std::uint64_t bits[5];
};

inline constexpr HandBlockCase handBlockCase = {
    {1.0, 2.0, -2.0, 0.0, -4.0, 6.0, 7.0},
    5,
    {1, 2, 4, 3, 5},
    {13.0 / 12.0, 13.0 / 6.0, 19.0 / 6.0, 23.0 / 6.0, 19.0 / 4.0},
    {0x3ff1555555555554, 0x4001555555555555, 0x4009555555555556, 0x400eaaaaaaaaaaac,
     0x4013000000000001},
};

}  // namespace quillane::vectors

#endif  // QUILLANE_TESTS_VECTORS_TREND_VECTORS_H
