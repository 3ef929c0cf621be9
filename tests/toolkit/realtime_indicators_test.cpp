// Rolling bands and the rolling regression channel: the window's own values alone define each
// result (so nothing repaints and nothing drifts), accuracy against long-double references on a
// random walk and far from 0, NaN kept local, the output layout of many series and pairs, and
// refusals that write nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "quillane.h"
#include "quillane_toolkit.h"
#include "realtime_test_support.h"
#include "support/exact.h"

namespace quillane::testing {
namespace {

#define ASSERT_SAME_BITS(actual, expected) \
  ASSERT_PRED_FORMAT2(::quillane::testing::sameBits, actual, expected)

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct Bands {
  std::vector<double> line, sigma, upper, lower;
};

Bands rollingBands(const std::vector<double>& x, const double* centre, int window,
                   std::vector<double> factors, int seriesCount = 1) {
  const auto total = x.size();
  const auto n = static_cast<std::int32_t>(total / static_cast<std::size_t>(seriesCount));
  const auto pairs = static_cast<std::int32_t>(factors.size());
  Bands b{std::vector<double>(total, -1.0), std::vector<double>(total, -1.0),
          std::vector<double>(total * factors.size(), -1.0),
          std::vector<double>(total * factors.size(), -1.0)};
  EXPECT_EQ(quillane_bands_rolling(n, seriesCount, window, pairs, factors.data(), x.data(), centre,
                                   b.line.data(), b.sigma.data(), b.upper.data(), b.lower.data()),
            QUILLANE_OK);
  return b;
}

// Sigma against the long-double two-pass reference, about a centre (a rolling trend) and about
// the window mean, on a walk near 1000 and one near 1e6 with steps of 0.01, over 1e6 values:
// every window within 1e-12 relative, the last windows no worse than the first (no drift).
TEST(RollingBands, SigmaWithinTwoPassReferenceAtAnyOffsetWithoutDrift) {
  struct Case {
    const char* name;
    double level, step;
    std::size_t n;
  } cases[] = {{"walk", 1000.0, 1.0, 1000000}, {"offset", 1e6, 0.01, 1000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> x = randomWalk(c.n, c.level, c.step, 2201);
    std::vector<double> block(7), trend(c.n);
    prepareHPFDLL(20, block.data());
    ASSERT_EQ(quillane_hp_trend_rolling(block.data(), static_cast<std::int32_t>(c.n), 30,
                                        x.data(), trend.data()), QUILLANE_OK);
    for (const double* centre : {static_cast<const double*>(nullptr), static_cast<const double*>(trend.data())}) {
      const int w = 20;
      const Bands b = rollingBands(x, centre, w, {2.0});
      double worst = 0.0, worstLate = 0.0;
      const std::size_t first = centre ? 29 + w - 1 : w - 1;
      for (std::size_t i = first; i < c.n; i += (i < c.n - 2000 ? 61 : 1)) {
        const long double ref = referenceSigma(x.data(), centre, i, w);
        const double error = static_cast<double>(std::fabs(b.sigma[i] - ref) / ref);
        worst = std::max(worst, error);
        if (i >= c.n - 2000) worstLate = std::max(worstLate, error);
      }
      EXPECT_LT(worst, 1e-12) << (centre ? "about the trend" : "about the mean");
      EXPECT_LT(worstLate, 1e-12);
    }
  }
}

// Each window's sigma is the plain ascending sum of its own squares: bit for bit a window taken
// on its own, whatever came before (a huge value, a NaN) or comes after it. So bands never
// repaint, a NaN spoils only the windows that hold it, and windows of exact zeros give 0.
TEST(RollingBands, EachWindowIsItsOwnAndNanStaysLocal) {
  std::vector<double> x = randomWalk(300, 50.0, 1.0, 7);
  std::vector<double> centre(300);
  for (std::size_t i = 0; i < 300; ++i) centre[i] = x[i] - 0.5 * std::sin(0.1 * i);
  x[40] = 1e200;
  x[120] = nan;
  for (std::size_t i = 200; i < 240; ++i) centre[i] = x[i];  // deviations exactly 0
  for (int w : {1, 5, 20}) {
    SCOPED_TRACE("window " + std::to_string(w));
    const Bands full = rollingBands(x, centre.data(), w, {1.0, 2.0, 3.0});
    for (std::size_t i = 0; i < 300; ++i) {
      if (i + 1 < static_cast<std::size_t>(w)) {
        EXPECT_TRUE(std::isnan(full.sigma[i]));
        EXPECT_SAME_BITS(full.line[i], centre[i]);
        continue;
      }
      const std::vector<double> alone(x.begin() + static_cast<long>(i + 1 - w),
                                      x.begin() + static_cast<long>(i + 1));
      const std::vector<double> aloneCentre(centre.begin() + static_cast<long>(i + 1 - w),
                                            centre.begin() + static_cast<long>(i + 1));
      const Bands own = rollingBands(alone, aloneCentre.data(), w, {1.0, 2.0, 3.0});
      ASSERT_SAME_BITS(full.sigma[i], own.sigma[w - 1]) << "index " << i;
      for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_SAME_BITS(full.upper[p * 300 + i], own.upper[p * alone.size() + w - 1]);
        EXPECT_SAME_BITS(full.lower[p * 300 + i], own.lower[p * alone.size() + w - 1]);
      }
      const bool holdsNan = i >= 120 && i < 120 + static_cast<std::size_t>(w);
      EXPECT_EQ(std::isnan(full.sigma[i]), holdsNan) << "index " << i;
      if (i >= 200 + static_cast<std::size_t>(w) - 1 && i < 240) {
        EXPECT_SAME_BITS(full.sigma[i], 0.0);
        EXPECT_SAME_BITS(full.upper[i], centre[i]);
      }
    }
  }
}

// About a centre, each window's bands are those of sigma3Bands over that window alone (the same
// ascending sum of squares and the divisor window + 1) at its last index, to the bit, for windows
// of every length and any values, NaN and infinities among them.
TEST(RollingBands, AboutACentreEachWindowIsSigma3BandsOnIt) {
  std::vector<double> x = randomWalk(200, 3.0, 1.0, 5), centre = randomWalk(200, 3.0, 0.5, 6);
  x[77] = nan;
  centre[150] = std::numeric_limits<double>::infinity();
  for (int w : {1, 2, 7, 64, 200}) {
    const Bands b = rollingBands(x, centre.data(), w, {0.5, 2.0, 3.0});
    std::vector<double> u1(w), l1(w), u2(w), l2(w), u3(w), l3(w);
    for (int end = w - 1; end < 200; ++end) {
      const int first = end - w + 1;
      sigma3Bands(w, 0.5, 2.0, 3.0, x.data() + first, centre.data() + first, u1.data(),
                  l1.data(), u2.data(), l2.data(), u3.data(), l3.data());
      const double* own[] = {u1.data(), l1.data(), u2.data(), l2.data(), u3.data(), l3.data()};
      for (int p = 0; p < 3; ++p) {
        ASSERT_SAME_BITS(b.upper[p * 200 + end], own[2 * p][w - 1]) << w << " " << end;
        ASSERT_SAME_BITS(b.lower[p * 200 + end], own[2 * p + 1][w - 1]) << w << " " << end;
      }
    }
  }
}

// Mean bands: a window of equal values gives sigma exactly 0 and the bands on the value, at any
// magnitude (a running-sum variance goes negative or NaN there).
TEST(RollingBands, ConstantWindowsGiveZeroAboutTheirMean) {
  for (double level : {0.0, 1.0, 1e6 + 0.01, 123456789.123, -3e15}) {
    std::vector<double> x(50, level);
    for (std::size_t i = 25; i < 50; ++i) x[i] = level * 0.5 + 0.1;
    const Bands b = rollingBands(x, nullptr, 10, {2.0});
    for (std::size_t i = 9; i < 50; ++i) {
      if (i >= 25 && i < 34) continue;  // windows across the step
      EXPECT_SAME_BITS(b.sigma[i], 0.0) << "level " << level << " index " << i;
      EXPECT_SAME_BITS(b.upper[i], x[i]);
      EXPECT_SAME_BITS(b.lower[i], x[i]);
    }
  }
}

// Many series in one call: series k's results at k * n, pair p of series k at (p K + k) n, each
// bit for bit the call on that series alone; a disabled pair's block is never written.
TEST(RollingIndicators, ManySeriesLayoutAndDisabledPairs) {
  const int n = 60, count = 5;
  std::vector<double> x;
  for (int k = 0; k < count; ++k) {
    const auto walk = randomWalk(n, 10.0 * k, 1.0, 100 + static_cast<unsigned>(k));
    x.insert(x.end(), walk.begin(), walk.end());
  }
  const std::vector<double> factors = {1.5, 0.0, 2.5};
  const std::size_t total = x.size();
  for (int channel = 0; channel < 2; ++channel) {
    SCOPED_TRACE(channel ? "channel" : "bands");
    std::vector<double> line(total), slope(total), sigma(total), upper(total * 3, -7.0),
        lower(total * 3, -7.0);
    auto call = [&](int series, const double* in, double* l, double* sl, double* s, double* u,
                    double* lo) {
      return channel ? quillane_regression_channel(n, series, 12, 2, 3, factors.data(), in, l, sl,
                                                   s, u, lo)
                     : quillane_bands_rolling(n, series, 12, 3, factors.data(), in, nullptr, l,
                                              s, u, lo);
    };
    ASSERT_EQ(call(count, x.data(), line.data(), slope.data(), sigma.data(), upper.data(),
                   lower.data()), QUILLANE_OK);
    for (int k = 0; k < count; ++k) {
      std::vector<double> l(n), sl(n), s(n), u(3 * n, -7.0), lo(3 * n, -7.0);
      ASSERT_EQ(call(1, x.data() + k * n, l.data(), sl.data(), s.data(), u.data(), lo.data()),
                QUILLANE_OK);
      for (int i = 0; i < n; ++i) {
        const std::size_t at = static_cast<std::size_t>(k * n + i);
        ASSERT_SAME_BITS(line[at], l[i]);
        ASSERT_SAME_BITS(sigma[at], s[i]);
        for (int p = 0; p < 3; ++p) {
          const std::size_t block = static_cast<std::size_t>(p * count * n) + at;
          ASSERT_SAME_BITS(upper[block], u[p * n + i]);
          ASSERT_SAME_BITS(lower[block], lo[p * n + i]);
          if (p == 1) ASSERT_EQ(upper[block], -7.0) << "the disabled pair is written";
        }
      }
    }
  }
}

// The channel's last value, slope and sigma against the long-double Legendre fit, for every
// degree, on the walk and 1e6 away from 0: the last value within 1e-11 of the window's spread
// s = max |y - y_last| plus one unit in the last place of the value (the rounding of a result
// near 1e6 alone is 1.2e-10, 2e-9 of a spread of 0.05; the series' scale, 1e6, would allow far
// more), sigma within 1e-11 s, the slope within 1e-10 s / w (the endpoint derivative of a
// high-degree fit weighs the values by up to a few hundred). Every degree on 20000 values; the
// first and last windows of 1e6 values at degrees 1 and 8, for drift along a long series.
struct ChannelErrors {
  double last = 0.0, slope = 0.0, sigma = 0.0;
};

ChannelErrors channelErrors(const std::vector<double>& x, int w, int degree,
                            const std::vector<std::size_t>& ends) {
  const std::size_t n = x.size();
  std::vector<double> line(n), slope(n), sigma(n);
  EXPECT_EQ(quillane_regression_channel(static_cast<std::int32_t>(n), 1, w, degree, 0, nullptr,
                                        x.data(), line.data(), slope.data(), sigma.data(),
                                        nullptr, nullptr),
            QUILLANE_OK);
  ChannelErrors worst;
  for (const std::size_t i : ends) {
    const double* y = x.data() + i + 1 - static_cast<std::size_t>(w);
    double spread = 0.0;
    for (int k = 0; k < w; ++k) spread = std::max(spread, std::fabs(y[k] - y[w - 1]));
    if (spread == 0.0) continue;
    const ReferenceFit ref = referenceFit(y, w, degree);
    const double ulp = std::nextafter(std::fabs(line[i]), INFINITY) - std::fabs(line[i]);
    worst.last = std::max(worst.last,
                          (static_cast<double>(std::fabs(line[i] - ref.last)) - ulp) / spread);
    worst.slope = std::max(worst.slope,
                           static_cast<double>(std::fabs(slope[i] - ref.slope)) * w / spread);
    if (degree + 1 < w) {
      worst.sigma = std::max(worst.sigma,
                             static_cast<double>(std::fabs(sigma[i] - ref.sigma)) / spread);
    }
  }
  return worst;
}

// The last indices of the windows to check: `edge` at each end, `middle` spread between.
std::vector<std::size_t> windowEnds(std::size_t n, int w, std::size_t edge, std::size_t middle) {
  std::vector<std::size_t> ends;
  const std::size_t first = static_cast<std::size_t>(w - 1);
  for (std::size_t i = first; i < first + edge && i < n; ++i) ends.push_back(i);
  for (std::size_t k = 1; k <= middle; ++k) ends.push_back(first + (n - first) * k / (middle + 1));
  for (std::size_t i = n > edge ? n - edge : first; i < n; ++i) ends.push_back(std::max(i, first));
  return ends;
}

TEST(RegressionChannel, AgainstLongDoubleFitAtEveryDegreeAndOffset) {
  struct Case {
    const char* name;
    double level, step;
  } cases[] = {{"walk", 1000.0, 1.0}, {"offset", 1e6, 0.01}};
  for (const Case& c : cases) {
    const std::vector<double> x = randomWalk(20000, c.level, c.step, 31);
    for (int degree = 0; degree <= 8; ++degree) {
      for (int w : {degree + 1, 30, 101}) {
        SCOPED_TRACE(std::string(c.name) + " degree " + std::to_string(degree) + " window " +
                     std::to_string(w));
        const ChannelErrors e = channelErrors(x, w, degree, windowEnds(x.size(), w, 100, 100));
        EXPECT_LT(e.last, 1e-11);
        EXPECT_LT(e.slope, 1e-10);
        EXPECT_LT(e.sigma, 1e-11);
      }
    }
    const std::vector<double> walk = randomWalk(1000000, c.level, c.step, 32);
    for (int degree : {1, 8}) {
      SCOPED_TRACE(std::string(c.name) + " 1e6 values, degree " + std::to_string(degree));
      const ChannelErrors e = channelErrors(walk, 30, degree, windowEnds(walk.size(), 30, 200, 20));
      EXPECT_LT(e.last, 1e-11);
      EXPECT_LT(e.slope, 1e-10);
      EXPECT_LT(e.sigma, 1e-11);
    }
  }
}

TEST(RegressionChannel, ExactPolynomialsAndNanStayLocal) {
  // A cubic far from 0 comes back at every degree >= 3 to rounding, with sigma at rounding
  // level; the slope is the derivative.
  const int n = 80;
  std::vector<double> x(n);
  for (int i = 0; i < n; ++i) x[i] = 5e5 + 0.25 * i - 0.01 * i * i + 1e-4 * i * i * i;
  for (int degree = 3; degree <= 8; ++degree) {
    std::vector<double> line(n), slope(n), sigma(n);
    ASSERT_EQ(quillane_regression_channel(n, 1, 20, degree, 0, nullptr, x.data(), line.data(),
                                          slope.data(), sigma.data(), nullptr, nullptr),
              QUILLANE_OK);
    for (int i = 19; i < n; ++i) {
      EXPECT_NEAR(line[i], x[i], 1e-7) << degree << " " << i;
      EXPECT_NEAR(slope[i], 0.25 - 0.02 * i + 3e-4 * i * i, 1e-7);
      EXPECT_GE(sigma[i], 0.0);
      EXPECT_LT(sigma[i], 1e-7);
    }
  }
  x[30] = nan;
  std::vector<double> line(n), sigma(n);
  ASSERT_EQ(quillane_regression_channel(n, 1, 10, 1, 0, nullptr, x.data(), line.data(), nullptr,
                                        sigma.data(), nullptr, nullptr),
            QUILLANE_OK);
  for (int i = 9; i < n; ++i) {
    const bool holds = i >= 30 && i < 40;
    EXPECT_EQ(std::isnan(line[i]), holds) << i;
    EXPECT_EQ(std::isnan(sigma[i]), holds) << i;
  }
}

// Values up to bar i are the same whether the series ends at i or goes on.
TEST(RollingIndicators, NothingRepaintsWhenBarsAreAppended) {
  const std::vector<double> x = randomWalk(400, 100.0, 1.0, 99);
  const std::vector<double> factors = {2.0};
  std::vector<double> fullBands(400), fullChannel(400);
  ASSERT_EQ(quillane_bands_rolling(400, 1, 20, 1, factors.data(), x.data(), nullptr, nullptr,
                                   nullptr, fullBands.data(), nullptr), QUILLANE_OK);
  ASSERT_EQ(quillane_regression_channel(400, 1, 30, 2, 1, factors.data(), x.data(), nullptr,
                                        nullptr, nullptr, fullChannel.data(), nullptr),
            QUILLANE_OK);
  for (std::int32_t end : {30, 31, 299, 300, 399}) {
    std::vector<double> bands(end), channel(end);
    ASSERT_EQ(quillane_bands_rolling(end, 1, 20, 1, factors.data(), x.data(), nullptr, nullptr,
                                     nullptr, bands.data(), nullptr), QUILLANE_OK);
    ASSERT_EQ(quillane_regression_channel(end, 1, 30, 2, 1, factors.data(), x.data(), nullptr,
                                          nullptr, nullptr, channel.data(), nullptr),
              QUILLANE_OK);
    for (std::int32_t i = 0; i < end; ++i) {
      ASSERT_SAME_BITS(bands[i], fullBands[i]);
      ASSERT_SAME_BITS(channel[i], fullChannel[i]);
    }
  }
}

TEST(RollingIndicators, RefusalsWriteNothing) {
  const std::vector<double> x(10, 1.0);
  const double two[] = {2.0, 1.0};
  struct Case {
    const char* name;
    int (*call)(const double*, const double*, double*);
  } cases[] = {
      {"BandsWindowZero", [](const double* s, const double* f, double* o) { return quillane_bands_rolling(10, 1, 0, 1, f, s, nullptr, o, o, o, o); }},
      {"BandsWindowBeyond", [](const double* s, const double* f, double* o) { return quillane_bands_rolling(10, 1, 11, 1, f, s, nullptr, o, o, o, o); }},
      {"BandsFourPairs", [](const double* s, const double* f, double* o) { return quillane_bands_rolling(10, 1, 3, 4, f, s, nullptr, o, o, o, o); }},
      {"BandsNoFactors", [](const double* s, const double*, double* o) { return quillane_bands_rolling(10, 1, 3, 1, nullptr, s, nullptr, o, o, o, o); }},
      {"BandsNegativeSeriesCount", [](const double* s, const double* f, double* o) { return quillane_bands_rolling(10, -1, 3, 1, f, s, nullptr, o, o, o, o); }},
      {"BandsNoSeries", [](const double*, const double* f, double* o) { return quillane_bands_rolling(10, 1, 3, 1, f, nullptr, nullptr, o, o, o, o); }},
      {"BandsExtentOverflow", [](const double* s, const double* f, double* o) { return quillane_bands_rolling(INT32_MAX, INT32_MAX, 3, 3, f, s, nullptr, o, o, o, o); }},
      {"ChannelDegreeNine", [](const double* s, const double* f, double* o) { return quillane_regression_channel(10, 1, 10, 9, 1, f, s, o, o, o, o, o); }},
      {"ChannelNegativeDegree", [](const double* s, const double* f, double* o) { return quillane_regression_channel(10, 1, 5, -1, 1, f, s, o, o, o, o, o); }},
      {"ChannelWindowBelowTerms", [](const double* s, const double* f, double* o) { return quillane_regression_channel(10, 1, 2, 2, 1, f, s, o, o, o, o, o); }},
      {"ChannelWindowBeyond", [](const double* s, const double* f, double* o) { return quillane_regression_channel(10, 1, 11, 1, 1, f, s, o, o, o, o, o); }},
      {"ChannelNoSeries", [](const double*, const double* f, double* o) { return quillane_regression_channel(10, 1, 5, 1, 1, f, nullptr, o, o, o, o, o); }},
  };
  for (const Case& c : cases) {
    GuardedArray out(40);
    EXPECT_EQ(c.call(x.data(), two, out.data()), QUILLANE_ERROR_ARGUMENT) << c.name;
    for (std::size_t i = 0; i < 40; ++i) ASSERT_SAME_BITS(out[i], GuardedArray::sentinel()) << c.name;
  }
  // No series is no work; nothing is read or written.
  EXPECT_EQ(quillane_bands_rolling(10, 0, 3, 1, two, x.data(), nullptr, nullptr, nullptr, nullptr,
                                   nullptr), QUILLANE_OK);
}

}  // namespace
}  // namespace quillane::testing
