// The weighted trend: unit weights give the unweighted trend bit for bit; other weights solve
// (W + lambda K'K) x = W y, held to an independent long double reference; a value whose weight
// is zero never enters the result; the one-sided form is the last value of each prefix's
// weighted trend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "perf_equivalence/random_blocks.h"
#include "quillane.h"
#include "quillane_toolkit.h"
#include "support/exact.h"
#include "trend/dense_reference.h"

namespace quillane::testing {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// A block whose diagonal slots are formed from slots 0 and 4 the way prepareHPFDLL forms them,
// with any values in slots 0, 2 and 4.
std::vector<double> formedBlock(RandomInputs& random) {
  std::vector<double> block = handFilledBlock(random);
  block[1] = block[0] + 1.0;
  block[5] = 1.0 + (-block[4] + block[0]);
  block[6] = block[0] + block[5];
  return block;
}

// Weights with zeros, ones and spread magnitudes, at least two of them positive.
std::vector<double> randomWeights(RandomInputs& random, std::size_t n, double zeroRate) {
  std::vector<double> w(n);
  for (double& v : w) {
    v = random.chance(zeroRate) ? 0.0
                                : (random.chance(0.3) ? 1.0 : std::ldexp(random.uniform(1, 2),
                                                                         random.integer(-8, 8)));
  }
  const auto count = static_cast<std::int32_t>(n);
  const std::int32_t first = random.integer(0, count - 1);
  w[static_cast<std::size_t>(first)] = 0.5;
  w[static_cast<std::size_t>((first + random.integer(1, count - 1)) % count)] = 2.0;
  return w;
}

// A block prepared from a random period or formed from random slots, and a series of a random
// length (often short) with awkward values in some.
struct RandomCase {
  std::vector<double> block;
  std::vector<double> series;
};

RandomCase randomCase(RandomInputs& random, std::int32_t shortest, std::int32_t longest) {
  const std::int32_t n =
      random.chance(0.5) ? random.integer(shortest, 12) : random.integer(2, longest);
  RandomCase c;
  c.block = random.chance(0.5) ? preparedBlock(random.integer(-500, 500)) : formedBlock(random);
  c.series = random.series(n, random.chance(0.3) ? 0.005 : 0.0);
  return c;
}

std::vector<double> weighted(const std::vector<double>& block, const std::vector<double>& series,
                             const std::vector<double>& weights) {
  GuardedArray trend(series.size());
  EXPECT_EQ(quillane_hp_trend_weighted(block.data(), static_cast<std::int32_t>(series.size()),
                                       series.data(), weights.data(), trend.data()),
            QUILLANE_OK);
  EXPECT_TRUE(trend.guardsIntact());
  return std::vector<double>(trend.data(), trend.data() + series.size());
}

std::vector<double> unweighted(const std::vector<double>& block,
                               const std::vector<double>& series) {
  std::vector<double> trend(series.size());
  HPFDLLnoLambda(0, static_cast<std::int32_t>(series.size()), 0, block.data(), series.data(),
                 trend.data());
  return trend;
}

TEST(WeightedTrend, UnitWeightsGiveTheUnweightedTrendBitForBit) {
  RandomInputs random(0x3e1901);
  const std::int32_t periods[] = {2, 3, 6, 10, 40, 1000, 100000, 1, 0, -6};
  for (std::int32_t period : periods) {
    const std::vector<double> block = preparedBlock(period);
    for (std::int32_t n = 2; n <= 70; ++n) {
      const std::vector<double> series = random.series(n, n % 5 == 0 ? 0.05 : 0.0);
      const std::vector<double> ones(series.size(), 1.0);
      std::vector<double> direct(series.size());
      HPFDLL(period, n, series.data(), direct.data());
      ASSERT_EQ(firstDifference(weighted(block, series, ones).data(), direct.data(),
                                series.size()),
                -1)
          << "period " << period << ", n = " << n;
    }
  }
  // Blocks from a smoothing weight: the economists' lambdas, 0, and the extremes.
  for (double lambda : {1600.0, 6.25, 100.0, 129600.0, 0.0, 5e-324, 1e300}) {
    std::vector<double> block(QUILLANE_HP_BLOCK_SIZE, 0.0);
    ASSERT_EQ(quillane_hp_block_from_lambda(lambda, block.data()), QUILLANE_OK);
    for (std::int32_t n : {2, 3, 4, 5, 17, 640}) {
      const std::vector<double> series = random.series(n, 0.02);
      const std::vector<double> ones(series.size(), 1.0);
      ASSERT_EQ(firstDifference(weighted(block, series, ones).data(),
                                unweighted(block, series).data(), series.size()),
                -1)
          << "lambda " << lambda << ", n = " << n;
    }
  }
  for (int round = 0; round < 200; ++round) {
    const auto [block, series] = randomCase(random, 2, 4000);
    const std::vector<double> ones(series.size(), 1.0);
    ASSERT_EQ(firstDifference(weighted(block, series, ones).data(),
                              unweighted(block, series).data(), series.size()),
              -1)
        << "round " << round << ", n = " << series.size();
  }
}

// The diagonals come from slots 0 and 4 alone; slot 3 is never read either.
TEST(WeightedTrend, DiagonalSlotsOfTheBlockAreNeverRead) {
  RandomInputs random(0x3e1902);
  const std::vector<double> block = preparedBlock(40);
  std::vector<double> spoiled = block;
  spoiled[1] = spoiled[3] = spoiled[5] = spoiled[6] = nan;
  for (std::int32_t n : {2, 3, 4, 5, 9, 300}) {
    const std::vector<double> series = random.series(n, 0.0);
    const std::vector<double> weights = randomWeights(random, series.size(), 0.2);
    const std::vector<double> expected = weighted(block, series, weights);
    EXPECT_EQ(firstDifference(weighted(spoiled, series, weights).data(), expected.data(),
                              expected.size()),
              -1)
        << "n = " << n;
  }
}

// The bits with a weight-0 value replaced by NaN, infinities or anything else are the bits
// with 0 there, and no NaN appears.
TEST(WeightedTrend, ZeroWeightValuesNeverEnterTheResult) {
  RandomInputs random(0x3e1903);
  const double stand_ins[] = {nan, -nan, std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), 1e308, -0.0};
  for (std::int32_t n : {2, 3, 4, 5, 8, 61, 1000}) {
    std::vector<double> series = random.series(n, 0.0);
    const std::vector<double> weights = randomWeights(random, series.size(), 0.3);
    for (std::size_t i = 0; i < series.size(); ++i) {
      if (weights[i] == 0.0) series[i] = 0.0;
    }
    const std::vector<double> expected = weighted(preparedBlock(12), series, weights);
    for (double v : expected) ASSERT_TRUE(std::isfinite(v)) << "n = " << n;
    for (double standIn : stand_ins) {
      std::vector<double> gappy = series;
      for (std::size_t i = 0; i < gappy.size(); ++i) {
        if (weights[i] == 0.0) gappy[i] = standIn;
      }
      const std::vector<double> trend = weighted(preparedBlock(12), gappy, weights);
      for (std::size_t i = 0; i < trend.size(); ++i) {
        EXPECT_SAME_BITS(trend[i], expected[i]) << "n = " << n << ", i = " << i;
      }
    }
  }
}

std::vector<long double> extended(const std::vector<double>& values) {
  return std::vector<long double>(values.begin(), values.end());
}

// The right-hand side W y with 0 where the weight is 0.
std::vector<long double> weightedValues(const std::vector<double>& series,
                                        const std::vector<double>& weights) {
  std::vector<long double> b(series.size());
  for (std::size_t i = 0; i < b.size(); ++i) {
    b[i] = weights[i] > 0 ? static_cast<long double>(weights[i]) * series[i] : 0.0L;
  }
  return b;
}

long double largestMagnitude(const std::vector<long double>& v) {
  long double largest = 0;
  for (long double x : v) largest = std::max(largest, std::fabs(x));
  return largest;
}

// Against the dense long double solve, for every small size: the error of a backward-stable
// solve is at most about n eps cond(A) |x|, cond measured in the infinity norm from the
// reference inverse. The banded factorisation without pivoting is backward stable on this
// symmetric positive definite matrix (two positive weights make it definite).
TEST(WeightedTrend, AgreesWithADenseSolveWithinConditionTimesRounding) {
  RandomInputs random(0x3e1904);
  double worstRatio = 0;
  for (std::int32_t period : {2, 3, 6, 10, 40, 100}) {
    const std::vector<double> block = preparedBlock(period);
    for (std::int32_t n = 2; n <= 40; ++n) {
      SCOPED_TRACE("period " + std::to_string(period) + ", n = " + std::to_string(n));
      const std::vector<double> series = random.series(n, 0.0);
      const std::vector<double> weights = randomWeights(random, series.size(), 0.3);
      const Matrix a = trendMatrix(extended(weights), block[0]);
      const std::vector<long double> reference = solveDense(a, weightedValues(series, weights));

      long double normA = 0, normInverse = 0;
      std::vector<long double> inverseRowSums(series.size(), 0.0L);
      for (std::size_t col = 0; col < series.size(); ++col) {
        std::vector<long double> unit(series.size(), 0.0L);
        unit[col] = 1;
        const std::vector<long double> column = solveDense(a, unit);
        for (std::size_t r = 0; r < column.size(); ++r) inverseRowSums[r] += std::fabs(column[r]);
      }
      for (std::size_t r = 0; r < series.size(); ++r) {
        long double rowSum = 0;
        for (long double v : a[r]) rowSum += std::fabs(v);
        normA = std::max(normA, rowSum);
        normInverse = std::max(normInverse, inverseRowSums[r]);
      }
      const std::vector<double> trend = weighted(block, series, weights);
      long double largestError = 0;
      for (std::size_t i = 0; i < trend.size(); ++i) {
        largestError = std::max(largestError, std::fabs(trend[i] - reference[i]));
      }
      const long double bound = n * DBL_EPSILON * normA * normInverse * largestMagnitude(reference);
      // Errors seen: 0.03 of the bound over these cases; up to 0.4 for three and four values
      // with far-apart weights (docs/reference.md).
      EXPECT_LE(largestError, bound);
      worstRatio = std::max(worstRatio, static_cast<double>(largestError / bound));
    }
  }
  RecordProperty("worstErrorOverBound", std::to_string(worstRatio));
}

// For long series, whose dense inverse is out of reach: the normwise backward error
// |W y - (W + lambda K'K) x| / (|A| |x| + |W y|), with the product formed in long double
// from K itself (not from the bands), is a small multiple of eps for a backward-stable solve,
// whatever the conditioning.
TEST(WeightedTrend, LongSeriesLeaveABackwardErrorOfAFewRoundings) {
  RandomInputs random(0x3e1905);
  double worst = 0;
  for (int round = 0; round < 60; ++round) {
    const std::int32_t n = random.integer(4, 3000);
    const std::vector<double> block = preparedBlock(random.integer(2, 400));
    const std::vector<double> series = random.series(n, 0.0);
    const std::vector<double> weights = randomWeights(random, series.size(), random.uniform(0, 0.6));
    const std::vector<double> trend = weighted(block, series, weights);

    const long double lambda = block[0];
    const std::size_t count = series.size();
    std::vector<long double> second(count - 2);
    for (std::size_t r = 0; r + 2 < count; ++r) {
      second[r] = static_cast<long double>(trend[r]) - 2.0L * trend[r + 1] + trend[r + 2];
    }
    const std::vector<long double> b = weightedValues(series, weights);
    long double residual = 0, largestWeight = 0;
    for (std::size_t i = 0; i < count; ++i) {
      long double penalty = 0;
      if (i < count - 2) penalty += second[i];
      if (i >= 1 && i - 1 < count - 2) penalty -= 2.0L * second[i - 1];
      if (i >= 2) penalty += second[i - 2];
      const long double r = b[i] - static_cast<long double>(weights[i]) * trend[i] - lambda * penalty;
      residual = std::max(residual, std::fabs(r));
      largestWeight = std::max(largestWeight, static_cast<long double>(weights[i]));
    }
    const long double normA = largestWeight + 16 * lambda;
    const long double scale = normA * largestMagnitude(extended(trend)) + largestMagnitude(b);
    const double eta = static_cast<double>(residual / scale / DBL_EPSILON);
    EXPECT_LE(eta, 16.0) << "n = " << n << ", lambda " << block[0];  // about 1 eps seen
    worst = std::max(worst, eta);
  }
  RecordProperty("worstBackwardErrorInEps", std::to_string(worst));
}

// A straight line through a gap in the middle and at both ends: the line itself is the
// minimiser (no residual, no second difference), and the trend follows it across the gaps.
TEST(WeightedTrend, BridgesGapsAlongAStraightLine) {
  const std::int32_t n = 200;
  std::vector<double> series(n), weights(n, 1.0);
  for (std::int32_t i = 0; i < n; ++i) series[static_cast<std::size_t>(i)] = 3.0 - 0.25 * i;
  for (std::int32_t i = 0; i < n; ++i) {
    if (i < 7 || (i >= 80 && i < 120) || i >= 190) {
      series[static_cast<std::size_t>(i)] = nan;
      weights[static_cast<std::size_t>(i)] = 0.0;
    }
  }
  const std::vector<double> trend = weighted(preparedBlock(40), series, weights);
  // The rounding of the solve amplified by the conditioning (lambda about 1649): the same line
  // without gaps comes back within 8e-11, with the gaps within 8e-10.
  for (std::int32_t i = 0; i < n; ++i) {
    EXPECT_NEAR(trend[static_cast<std::size_t>(i)], 3.0 - 0.25 * i, 2e-9) << i;
  }
}

// The status of each weighted function by its weights, and nothing written on a refusal.
TEST(WeightedTrend, RefusesWeightsOutsideTheContractWritingNothing) {
  const double inf = std::numeric_limits<double>::infinity();
  constexpr int ok = QUILLANE_OK, argument = QUILLANE_ERROR_ARGUMENT;
  constexpr int tooFew = QUILLANE_ERROR_TOO_FEW_WEIGHTS;
  struct Case {
    std::vector<double> weights;
    int weighted, oneSided;
  };
  const Case cases[] = {
      {{1, 1}, ok, ok},
      // Scaled together with lambda, the two tiny weights are still 1e-300 apart from lambda's
      // magnitude: the system cannot resolve the trend (the one-sided trend does not check).
      {{0, 0, 0, 1e-300, 0, 5e-324}, QUILLANE_ERROR_ILL_CONDITIONED, ok},
      {{0, -0.0, 3, 0, 2}, ok, ok},
      {{0, 0, 0}, tooFew, tooFew},
      {{0, 7, 0, -0.0}, tooFew, tooFew},
      {{1}, argument, tooFew},
      {{}, argument, argument},
      {{1, 1, -1e-300}, argument, argument},
      {{1, 1, inf}, argument, argument},
      {{1, -inf, 1}, argument, argument},
      {{nan, 1, 1}, argument, argument},
      {{0, 0, nan}, argument, argument},
  };
  const std::vector<double> block = preparedBlock(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.weights));
    const auto n = static_cast<std::int32_t>(c.weights.size());
    const std::vector<double> series(c.weights.size(), 2.5);
    GuardedArray trend(c.weights.size());
    const auto before = trend.snapshot();
    EXPECT_EQ(quillane_hp_trend_weighted(block.data(), n, series.data(), c.weights.data(),
                                         trend.data()),
              c.weighted);
    if (c.weighted != ok) EXPECT_EQ(trend.snapshot(), before);
    GuardedArray oneSided(c.weights.size());
    EXPECT_EQ(quillane_hp_trend_one_sided_weighted(block.data(), n, series.data(),
                                                   c.weights.data(), oneSided.data()),
              c.oneSided);
    if (c.oneSided != ok) EXPECT_EQ(oneSided.snapshot(), before);
  }
}

TEST(WeightedTrend, RefusesMissingArraysAndCounts) {
  const std::vector<double> block = preparedBlock(10);
  double series[4] = {1, 2, 3, 4}, weights[4] = {1, 1, 1, 1}, trend[4] = {7, 7, 7, 7};
  for (std::int32_t n : {-1, 0, 1}) {
    EXPECT_EQ(quillane_hp_trend_weighted(block.data(), n, series, weights, trend),
              QUILLANE_ERROR_ARGUMENT);
  }
  for (std::int32_t n : {-1, 0}) {
    EXPECT_EQ(quillane_hp_trend_one_sided_weighted(block.data(), n, series, weights, trend),
              QUILLANE_ERROR_ARGUMENT);
    EXPECT_EQ(quillane_hp_trend_one_sided(block.data(), n, series, trend),
              QUILLANE_ERROR_ARGUMENT);
  }
  const double* b = block.data();
  for (auto call : {+[](const double* c, const double* s, const double* w, double* t) {
                      return quillane_hp_trend_weighted(c, 4, s, w, t);
                    },
                    +[](const double* c, const double* s, const double* w, double* t) {
                      return quillane_hp_trend_one_sided_weighted(c, 4, s, w, t);
                    }}) {
    EXPECT_EQ(call(nullptr, series, weights, trend), QUILLANE_ERROR_ARGUMENT);
    EXPECT_EQ(call(b, nullptr, weights, trend), QUILLANE_ERROR_ARGUMENT);
    EXPECT_EQ(call(b, series, nullptr, trend), QUILLANE_ERROR_ARGUMENT);
    EXPECT_EQ(call(b, series, weights, nullptr), QUILLANE_ERROR_ARGUMENT);
  }
  EXPECT_EQ(quillane_hp_trend_one_sided(nullptr, 4, series, trend), QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(quillane_hp_trend_one_sided(b, 4, nullptr, trend), QUILLANE_ERROR_ARGUMENT);
  EXPECT_EQ(quillane_hp_trend_one_sided(b, 4, series, nullptr), QUILLANE_ERROR_ARGUMENT);
  for (double v : trend) EXPECT_EQ(v, 7.0);
}

// The definition of the weighted one-sided trend: each prefix's own weighted trend where it
// holds two positive weights; the value itself where its one positive weight is the last;
// NaN where the end is not determined. A prefix whose own trend is refused as ill-conditioned
// defines nothing: `defined` is cleared there.
std::vector<double> weightedPrefixEnds(const std::vector<double>& block,
                                       const std::vector<double>& series,
                                       const std::vector<double>& weights,
                                       std::vector<char>& defined) {
  std::vector<double> ends(series.size());
  std::vector<double> trend(series.size());
  defined.assign(series.size(), 1);
  int positive = 0;
  for (std::size_t i = 0; i < series.size(); ++i) {
    positive += weights[i] > 0 ? 1 : 0;
    if (positive >= 2) {
      const int status = quillane_hp_trend_weighted(block.data(), static_cast<std::int32_t>(i + 1),
                                                    series.data(), weights.data(), trend.data());
      EXPECT_TRUE(status == QUILLANE_OK || status == QUILLANE_ERROR_ILL_CONDITIONED) << status;
      defined[i] = status == QUILLANE_OK;
      ends[i] = trend[i];
    } else {
      ends[i] = positive == 1 && weights[i] > 0 ? series[i] : nan;
    }
  }
  return ends;
}

void expectWeightedPrefixEnds(const std::vector<double>& block, const std::vector<double>& series,
                              const std::vector<double>& weights) {
  const std::size_t n = series.size();
  std::vector<char> defined;
  std::vector<double> expected = weightedPrefixEnds(block, series, weights, defined);
  GuardedArray trend(n);
  ASSERT_EQ(quillane_hp_trend_one_sided_weighted(block.data(), static_cast<std::int32_t>(n),
                                                 series.data(), weights.data(), trend.data()),
            QUILLANE_OK);
  // Where the prefix's own trend is refused, the one-sided value is held to itself only (the
  // in-place runs below must still give it).
  for (std::size_t i = 0; i < n; ++i) {
    if (!defined[i]) expected[i] = trend[i];
  }
  ASSERT_EQ(firstDifference(trend.data(), expected.data(), n), -1) << "n = " << n;
  ASSERT_TRUE(trend.guardsIntact());
  for (const std::vector<double>* input : {&series, &weights}) {
    std::vector<double> inPlace(*input);
    const double* s = input == &series ? inPlace.data() : series.data();
    const double* w = input == &weights ? inPlace.data() : weights.data();
    ASSERT_EQ(quillane_hp_trend_one_sided_weighted(block.data(), static_cast<std::int32_t>(n), s,
                                                   w, inPlace.data()),
              QUILLANE_OK);
    ASSERT_EQ(firstDifference(inPlace.data(), expected.data(), n), -1) << "in place, n = " << n;
  }
}

TEST(OneSidedWeightedTrend, LastValueOfEveryPrefixWeightedTrend) {
  RandomInputs random(0x3e1906);
  for (std::int32_t period : {2, 3, 6, 40, 1000, 1, 0, -6}) {
    const std::vector<double> block = preparedBlock(period);
    for (std::int32_t n = 2; n <= 60; ++n) {
      std::vector<double> series = random.series(n, n % 5 == 0 ? 0.05 : 0.0);
      const std::vector<double> weights = randomWeights(random, series.size(), 0.3);
      expectWeightedPrefixEnds(block, series, weights);
    }
  }
  for (int round = 0; round < 30; ++round) {
    const std::int32_t n = random.integer(2, round < 3 ? 3000 : 400);
    const std::vector<double> block =
        random.chance(0.6) ? preparedBlock(random.integer(-500, 500)) : formedBlock(random);
    std::vector<double> series = random.series(n, random.chance(0.3) ? 0.002 : 0.0);
    std::vector<double> weights = randomWeights(random, series.size(), random.uniform(0, 0.7));
    // Leading gaps exercise the prefixes that are not yet determined.
    const auto gap = static_cast<std::size_t>(random.integer(0, n / 2));
    std::fill(weights.begin(), weights.begin() + static_cast<std::ptrdiff_t>(gap), 0.0);
    if (std::count_if(weights.begin(), weights.end(), [](double w) { return w > 0; }) < 2) {
      continue;
    }
    expectWeightedPrefixEnds(block, series, weights);
  }
}

TEST(OneSidedWeightedTrend, UnitWeightsGiveTheOneSidedTrendBitForBit) {
  RandomInputs random(0x3e1907);
  for (int round = 0; round < 100; ++round) {
    const auto [block, series] = randomCase(random, 1, 3000);
    const auto n = static_cast<std::int32_t>(series.size());
    const std::vector<double> ones(series.size(), 1.0);
    std::vector<double> expected(series.size()), trend(series.size());
    ASSERT_EQ(quillane_hp_trend_one_sided(block.data(), n, series.data(), expected.data()),
              QUILLANE_OK);
    const int status =
        quillane_hp_trend_one_sided_weighted(block.data(), n, series.data(), ones.data(),
                                             trend.data());
    if (n == 1) {  // one positive weight is too few for the weighted contract
      ASSERT_EQ(status, QUILLANE_ERROR_TOO_FEW_WEIGHTS);
      continue;
    }
    ASSERT_EQ(status, QUILLANE_OK);
    ASSERT_EQ(firstDifference(trend.data(), expected.data(), series.size()), -1) << "n = " << n;
  }
}

}  // namespace
}  // namespace quillane::testing

namespace quillane::testing {
namespace {

std::vector<double> blockOfLambda(double lambda) {
  std::vector<double> block(QUILLANE_HP_BLOCK_SIZE);
  EXPECT_EQ(quillane_hp_block_from_lambda(lambda, block.data()), QUILLANE_OK);
  return block;
}

// The minimiser is the same for the weights and lambda scaled together: weights of 2^600 or
// 2^-600 times ordinary ones, with lambda scaled alike, give the ordinary trend to the bit (the
// solve scales them back by the same power of two, exactly).
TEST(WeightedTrend, CommonScaleOfWeightsAndLambdaLeavesTheBits) {
  RandomInputs random(0x3e1910);
  const std::vector<double> series = random.series(120, 0.0);
  std::vector<double> weights = randomWeights(random, series.size(), 0.2);
  const auto n = static_cast<std::int32_t>(series.size());
  std::vector<double> plain(series.size());
  ASSERT_EQ(quillane_hp_trend_weighted(blockOfLambda(1649.0).data(), n, series.data(),
                                       weights.data(), plain.data()),
            QUILLANE_OK);
  for (int exponent : {600, -600, 1000, -1000}) {
    SCOPED_TRACE(exponent);
    std::vector<double> scaledWeights(weights);
    for (double& w : scaledWeights) w = std::ldexp(w, exponent);
    GuardedArray trend(series.size());
    ASSERT_EQ(quillane_hp_trend_weighted(blockOfLambda(std::ldexp(1649.0, exponent)).data(), n,
                                         series.data(), scaledWeights.data(), trend.data()),
              QUILLANE_OK);
    EXPECT_EQ(firstDifference(trend.data(), plain.data(), plain.size()), -1);
  }
}

// Extreme weights at lambda 1649 among zeros: solved as well as weights near 1 where the
// system can resolve the trend (the exact minimiser checked), refused with nothing written
// where it cannot.
TEST(WeightedTrend, ExtremeWeightsSolvedOrRefused) {
  const std::vector<double> series{3.0, -1.0, 0.5, 2.0, 7.0, 4.0, -2.0, 1.0, 0.25, 5.0};
  const auto n = static_cast<std::int32_t>(series.size());
  const std::vector<double> block = blockOfLambda(1649.0);
  // Two positive weights at 2 and 7: the minimiser is the line through those two values, which
  // no second difference penalises.
  std::vector<double> line(series.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    line[i] = series[2] + (series[7] - series[2]) * (static_cast<double>(i) - 2.0) / 5.0;
  }
  const auto twoWeights = [&](double w) {
    std::vector<double> weights(series.size(), 0.0);
    weights[2] = weights[7] = w;
    return weights;
  };
  const struct {
    const char* name;
    std::vector<double> weights;
    int status;
    std::vector<double> minimiser;  // empty: not checked
    double tolerance;               // relative to the largest |value|
  } cases[] = {
      // Condition about lambda / w: 1e-12 relative rounding at weight 1, 1e-6 at 1e-6.
      {"two weights of 1", twoWeights(1.0), QUILLANE_OK, line, 1e-10},
      {"two weights of 1e-6", twoWeights(1e-6), QUILLANE_OK, line, 1e-4},
      // lambda / w near 1.6e13: a pivot cancels to fewer than 12 bits (the solve gave 1.13 where
      // the line gives 0.46).
      {"two weights of 1e-10", twoWeights(1e-10), QUILLANE_ERROR_ILL_CONDITIONED, {}, 0},
      {"two weights of 1e-20", twoWeights(1e-20), QUILLANE_ERROR_ILL_CONDITIONED, {}, 0},
      {"two subnormal weights", twoWeights(4.9e-324 * 8), QUILLANE_ERROR_ILL_CONDITIONED, {}, 0},
      // Every weight DBL_MAX: lambda is nothing beside them and the trend is the series (it was
      // NaN from the overflowing products).
      {"every weight DBL_MAX", std::vector<double>(series.size(), DBL_MAX), QUILLANE_OK, series, 1e-15},
      {"DBL_MAX beside 1", {DBL_MAX, 1, 1, 1, 1, 1, 1, 1, 1, DBL_MAX}, QUILLANE_OK, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GuardedArray trend(series.size());
    const auto before = trend.snapshot();
    ASSERT_EQ(quillane_hp_trend_weighted(block.data(), n, series.data(), c.weights.data(),
                                         trend.data()),
              c.status);
    if (c.status != QUILLANE_OK) {
      EXPECT_EQ(trend.snapshot(), before);
      continue;
    }
    for (std::size_t i = 0; i < series.size(); ++i) EXPECT_TRUE(std::isfinite(trend[i])) << i;
    if (c.minimiser.empty()) continue;
    for (std::size_t i = 0; i < series.size(); ++i) {
      EXPECT_NEAR(trend[i], c.minimiser[i], c.tolerance * 7.0) << i;
    }
  }
}

}  // namespace
}  // namespace quillane::testing
