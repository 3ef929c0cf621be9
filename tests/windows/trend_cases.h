// The shared trend vectors (tests/vectors/trend_vectors.h) as host cases: coefficient blocks,
// smoothing weights, whole-series trends, straight lines, NaN periods, windows and the
// hand-filled block, called through whatever `Library` provides the seven routines.
//
// Every prepared block, and so every trend but the hand-filled block's, goes through the C
// library's sine. Where the weight table states a weight exactly (tolerance 0), that sine
// rounds exactly on any host (period 2: sin(pi/2) is 1), and the block and its trends are
// exact. For every other period the tables' bits are those of a correctly rounded sine (glibc's
// at these arguments); another C library may round it differently, so those cases check the
// stated digits, which the tables' bits meet, and the comparison with the Linux results counts
// where the bits differ.
//
// Period 1 puts the sine's argument on the double nearest pi, where the sine is about 1.2e-16;
// the weight is then huge but finite and the trend all NaN on any sine that reduces its
// argument accurately (the system C runtime's). The weight is held to the table's five digits.
#ifndef QUILLANE_TESTS_WINDOWS_TREND_CASES_H
#define QUILLANE_TESTS_WINDOWS_TREND_CASES_H

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "case_result.h"
#include "check.h"
#include "support/stated_values.h"
#include "vectors/trend_vectors.h"

namespace quillane::windows_host {

namespace trend_vectors = quillane::vectors;

// The weight table's precision, which also bounds every slot built from the weight.
inline constexpr int weightDigits = 6;

// True where the weight table states the weight of `period` exactly.
inline bool weightIsExact(std::int32_t period) {
  const std::int32_t magnitude = period < 0 ? -period : period;
  for (const trend_vectors::LambdaCase& c : trend_vectors::lambdaCases) {
    if (c.period == magnitude) return c.tolerance == 0.0;
  }
  return false;
}

inline Expect expectationOfPeriod(std::int32_t period) {
  return weightIsExact(period) ? Expect::bits : Expect::stated;
}

// `trend` against the worked trend `c`: its valueCount values, then slots left untouched.
inline CaseResult trendResult(std::string name, const trend_vectors::TrendCase& c,
                              std::vector<double> trend) {
  CaseResult result{std::move(name), expectationOfPeriod(c.period), std::move(trend), {}, {}};
  for (std::size_t i = 0; i < result.values.size(); ++i) {
    double expected = untouchedValue;
    double tolerance = 0.0;
    if (i < static_cast<std::size_t>(c.valueCount)) {
      if (result.expect == Expect::bits) {
        expected = fromBits(c.bits[i]);
      } else {
        expected = c.stated[i];
        tolerance = c.significantDigits > 0
                        ? testing::halfUnitInLastDigit(expected, c.significantDigits)
                        : testing::unitsInLastPlace(expected, trend_vectors::statedUlpsAtLambdaOne);
      }
    }
    result.expected.push_back(expected);
    result.tolerance.push_back(tolerance);
  }
  return result;
}

template <class Library>
std::vector<double> preparedBlock(const Library& lib, std::int32_t period) {
  std::vector<double> block(trend_vectors::coefficientSlots, untouchedValue);
  lib.prepareHPFDLL(period, block.data());
  return block;
}

// Calls `visit(const CaseResult&)` once per case, in a fixed order.
template <class Library, class Visit>
void runTrendCases(const Library& lib, Visit&& visit) {
  namespace v = trend_vectors;

  for (const v::CoefficientBlockCase& c : v::coefficientBlockCases) {
    CaseResult result{"trend/block/Period" + std::to_string(c.period),
                      expectationOfPeriod(c.period), preparedBlock(lib, c.period), {}, {}};
    for (int slot = 0; slot < v::coefficientSlots; ++slot) {
      const bool written = slot != v::reservedSlot;
      result.expected.push_back(written ? c.slots[slot] : untouchedValue);
      result.tolerance.push_back(written && result.expect == Expect::stated
                                     ? testing::halfUnitInLastDigit(c.slots[slot], weightDigits)
                                     : 0.0);
    }
    visit(result);
  }

  for (const v::LambdaCase& c : v::lambdaCases) {
    visit(CaseResult{"trend/lambda/Period" + std::to_string(c.period),
                     c.tolerance == 0.0 ? Expect::bits : Expect::stated,
                     {preparedBlock(lib, c.period)[0]}, {c.lambda}, {c.tolerance}});
  }
  {
    const std::vector<double> block = preparedBlock(lib, v::hugeLambdaPeriod);
    visit(CaseResult{"trend/lambda/Period" + std::to_string(v::hugeLambdaPeriod), Expect::stated,
                     {block[0], block[1]}, {v::hugeLambda, v::hugeLambda},
                     {v::hugeLambdaTolerance, v::hugeLambdaTolerance}});
  }

  for (const v::TrendCase& c : v::trendCases) {
    std::vector<double> trend(v::maxTrendValues, untouchedValue);
    lib.HPFDLL(c.period, c.valueCount, c.series, trend.data());
    visit(trendResult(std::string("trend/HPFDLL/") + c.name, c, std::move(trend)));
  }

  for (const v::StraightLineCase& c : v::straightLineCases) {
    std::vector<double> line(c.valueCount), trend(c.valueCount, untouchedValue);
    for (std::int32_t i = 0; i < c.valueCount; ++i) {
      line[i] = c.intercept + c.slope * static_cast<double>(i);
    }
    lib.HPFDLL(c.period, c.valueCount, line.data(), trend.data());
    visit(CaseResult{std::string("trend/line/") + c.name, Expect::stated, trend, line,
                     std::vector<double>(trend.size(), c.tolerance)});
  }

  // Any series of four values or more will do; the first worked trend's is one. Period 0 makes
  // the sine NaN on any C library; period 1 loses every pivot.
  for (std::int32_t period : v::nanTrendPeriods) {
    const v::TrendCase& c = v::trendCases[0];
    std::vector<double> trend(c.valueCount, untouchedValue);
    lib.HPFDLL(period, c.valueCount, c.series, trend.data());
    visit(CaseResult{"trend/NaN/Period" + std::to_string(period), Expect::bits, trend,
                     std::vector<double>(trend.size(), std::nan("")), {}});
  }

  for (const v::WindowCase& c : v::windowCases) {
    const std::vector<double> block = preparedBlock(lib, c.period);
    std::vector<double> trend(c.seriesLength, untouchedValue);
    lib.HPFDLLnoLambda(0, c.valueCount, c.firstIndex, block.data(), c.series, trend.data());
    visit(trendResult(std::string("trend/window/") + c.name, v::trendCases[c.sameAs],
                      std::move(trend)));
  }

  {
    // No sine enters: the hand-filled weight is 1 exactly.
    const v::HandBlockCase& c = v::handBlockCase;
    std::vector<double> trend(c.valueCount, untouchedValue);
    lib.HPFDLLnoLambda(0, c.valueCount, 0, c.block, c.series, trend.data());
    CaseResult result{"trend/HandFilledBlock", Expect::bits, trend, {}, {}};
    for (std::int32_t i = 0; i < c.valueCount; ++i) result.expected.push_back(fromBits(c.bits[i]));
    visit(result);
  }
}

}  // namespace quillane::windows_host

#endif  // QUILLANE_TESTS_WINDOWS_TREND_CASES_H
