// Series and long-double references shared by the real-time indicators' tests.
#ifndef QUILLANE_TESTS_TOOLKIT_REALTIME_TEST_SUPPORT_H
#define QUILLANE_TESTS_TOOLKIT_REALTIME_TEST_SUPPORT_H

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace quillane::testing {

// A random walk from `level` with normal steps of `step`.
inline std::vector<double> randomWalk(std::size_t n, double level, double step,
                                      std::uint64_t seed) {
  std::mt19937_64 engine(seed);
  std::normal_distribution<double> normal(0.0, 1.0);
  std::vector<double> values(n);
  double x = level;
  for (auto& v : values) {
    x += step * normal(engine);
    v = x;
  }
  return values;
}

// Two-pass sigma of the w values ending at i about the given centre values (or, with no centre,
// about their own mean), in long double, with the divisor w + 1.
inline long double referenceSigma(const double* x, const double* centre, std::size_t i,
                                  std::size_t w) {
  long double mean = 0;
  if (centre == nullptr) {
    for (std::size_t j = i + 1 - w; j <= i; ++j) mean += x[j];
    mean /= static_cast<long double>(w);
  }
  long double sum = 0;
  for (std::size_t j = i + 1 - w; j <= i; ++j) {
    const long double d = static_cast<long double>(x[j]) - (centre ? centre[j] : mean);
    sum += d * d;
  }
  return std::sqrt(sum / static_cast<long double>(w + 1));
}

// The least-squares polynomial of degree m over y[0 .. w-1], in long double, from the normal
// equations in the Legendre polynomials of the centred abscissa (nearly orthogonal on evenly
// spaced points, so well conditioned), fitted to y - y[w-1] (exact in long double; the fit is
// shift-equivariant) so that a series far from 0 costs the reference no digits: its value and
// derivative per index at the last point, and the residual sigma with the divisor w + 1.
struct ReferenceFit {
  long double last, slope, sigma;
};

inline ReferenceFit referenceFit(const double* y, int w, int m) {
  const long double half = (w - 1) / 2.0L, scale = half >= 1 ? half : 1.0L;
  const int terms = m + 1;
  auto legendre = [&](long double u, long double* p, long double* dp) {
    p[0] = 1;
    dp[0] = 0;
    if (terms > 1) {
      p[1] = u;
      dp[1] = 1;
    }
    for (int k = 2; k < terms; ++k) {
      p[k] = ((2 * k - 1) * u * p[k - 1] - (k - 1) * p[k - 2]) / k;
      dp[k] = ((2 * k - 1) * (p[k - 1] + u * dp[k - 1]) - (k - 1) * dp[k - 2]) / k;
    }
  };
  std::vector<long double> a(static_cast<std::size_t>(terms * (terms + 1)), 0.0L);
  long double p[9], dp[9];
  for (int k = 0; k < w; ++k) {
    legendre((k - half) / scale, p, dp);
    for (int r = 0; r < terms; ++r) {
      for (int c = 0; c < terms; ++c) a[r * (terms + 1) + c] += p[r] * p[c];
      a[r * (terms + 1) + terms] += p[r] * (static_cast<long double>(y[k]) - y[w - 1]);
    }
  }
  for (int c = 0; c < terms; ++c) {  // the normal matrix is positive definite: no pivoting
    for (int r = c + 1; r < terms; ++r) {
      const long double f = a[r * (terms + 1) + c] / a[c * (terms + 1) + c];
      for (int k = c; k <= terms; ++k) a[r * (terms + 1) + k] -= f * a[c * (terms + 1) + k];
    }
  }
  long double coef[9];
  for (int r = terms - 1; r >= 0; --r) {
    long double s = a[r * (terms + 1) + terms];
    for (int c = r + 1; c < terms; ++c) s -= a[r * (terms + 1) + c] * coef[c];
    coef[r] = s / a[r * (terms + 1) + r];
  }
  ReferenceFit fit{0, 0, 0};
  long double squares = 0;
  for (int k = 0; k < w; ++k) {
    legendre((k - half) / scale, p, dp);
    long double value = 0, derivative = 0;
    for (int c = 0; c < terms; ++c) {
      value += coef[c] * p[c];
      derivative += coef[c] * dp[c];
    }
    const long double residual = (static_cast<long double>(y[k]) - y[w - 1]) - value;
    squares += residual * residual;
    if (k == w - 1) {
      fit.last = value + y[w - 1];
      fit.slope = derivative / scale;
    }
  }
  fit.sigma = std::sqrt(squares / (w + 1));
  return fit;
}

}  // namespace quillane::testing

#endif  // QUILLANE_TESTS_TOOLKIT_REALTIME_TEST_SUPPORT_H
