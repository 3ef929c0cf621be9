// Measures how many significant digits the trend and the regression keep, by comparing the
// library's double results with a reference computed in quadruple precision from the same
// double inputs. Prints the tables that docs/reference.md quotes.
//
// Trend: the reference solves (I + lambda K'K) x = y with the library's own double lambda, by
// the same banded LDL' elimination, in __float128; the matrix is symmetric positive definite,
// so the elimination is stable and the reference is good to about 30 digits while the double
// solve loses about log10(16 lambda) of its 16.
// Regression: the series is a polynomial of the fitted degree, so the exact least-squares fit
// is the polynomial itself; the error is the fitted value against it.
#include <cmath>
#include <cstdio>
#include <vector>

#include <quillane.h>

namespace {

#if defined(__SIZEOF_FLOAT128__)
using Wide = __float128;
const char* const wideName = "__float128";
#else
using Wide = long double;
const char* const wideName = "long double";
#endif

double digitsKept(double relativeError) {
  if (!(relativeError == relativeError)) return 0.0;  // NaN results keep nothing
  if (relativeError < 1e-17) relativeError = 1e-17;
  const double digits = -std::log10(relativeError);
  return digits < 0.0 ? 0.0 : digits;
}

// A deterministic test signal: a slow curve, a cycle of 50 samples and pseudo-random noise.
std::vector<double> testSignal(int count) {
  std::vector<double> values(static_cast<std::size_t>(count));
  unsigned state = 12345u;
  for (int i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    const double noise = static_cast<double>((state >> 8) & 0xFFFF) / 65536.0 - 0.5;
    const double t = static_cast<double>(i) / count;
    values[static_cast<std::size_t>(i)] =
        1000.0 + 300.0 * t * t + 20.0 * std::sin(2.0 * 3.141592653589793 * i / 50.0) + 5.0 * noise;
  }
  return values;
}

std::vector<Wide> referenceTrend(double lambda, const std::vector<double>& series) {
  const std::size_t n = series.size();
  const Wide l = lambda;
  std::vector<Wide> d(n), e(n, 0), f(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    // Rows of I + lambda K'K: (1, -2, 1) second differences, built up row by row of K.
    d[i] = 1;
  }
  for (std::size_t r = 0; r + 2 < n; ++r) {
    d[r] += l;
    d[r + 1] += 4 * l;
    d[r + 2] += l;
    e[r] += -2 * l;
    e[r + 1] += -2 * l;
    f[r] += l;
  }
  // LDL' of the pentadiagonal matrix: alpha (first sub-diagonal of L), beta (second), z pivots.
  std::vector<Wide> z(n), alpha(n, 0), beta(n, 0), w(n);
  for (std::size_t j = 0; j < n; ++j) {
    Wide pivot = d[j];
    Wide coupling = e[j];
    if (j >= 1) pivot -= alpha[j - 1] * alpha[j - 1] * z[j - 1];
    if (j >= 2) pivot -= beta[j - 2] * beta[j - 2] * z[j - 2];
    if (j >= 1) coupling -= beta[j - 1] * alpha[j - 1] * z[j - 1];
    z[j] = pivot;
    alpha[j] = (j + 1 < n) ? coupling / pivot : 0;
    beta[j] = (j + 2 < n) ? f[j] / pivot : 0;
    Wide y = series[j];
    if (j >= 1) y -= alpha[j - 1] * z[j - 1] * w[j - 1];
    if (j >= 2) y -= beta[j - 2] * z[j - 2] * w[j - 2];
    w[j] = y / pivot;
  }
  std::vector<Wide> x(n);
  for (std::size_t k = n; k-- > 0;) {
    Wide v = w[k];
    if (k + 1 < n) v -= alpha[k] * x[k + 1];
    if (k + 2 < n) v -= beta[k] * x[k + 2];
    x[k] = v;
  }
  return x;
}

double trendDigits(int period, const std::vector<double>& series) {
  double block[7] = {};
  prepareHPFDLL(period, block);
  std::vector<double> trend(series.size());
  HPFDLL(period, static_cast<int>(series.size()), series.data(), trend.data());
  const std::vector<Wide> exact = referenceTrend(block[0], series);
  Wide largestError = 0, largest = 0;
  for (std::size_t i = 0; i < series.size(); ++i) {
    const Wide error = static_cast<Wide>(trend[i]) - exact[i];
    const Wide magnitude = exact[i] < 0 ? -exact[i] : exact[i];
    if ((error < 0 ? -error : error) > largestError) largestError = error < 0 ? -error : error;
    if (magnitude > largest) largest = magnitude;
    if (!(trend[i] == trend[i])) return 0.0;
  }
  return digitsKept(static_cast<double>(largestError / largest));
}

// The polynomial sum_k c_k u^k with u = (j - first) / span, c_k = (k + 1) (-1)^k, in Wide.
Wide testPolynomial(int degree, int first, int span, int j) {
  const Wide u = static_cast<Wide>(j - first) / static_cast<Wide>(span);
  Wide value = 0, power = 1;
  for (int k = 0; k <= degree; ++k) {
    value += static_cast<Wide>((k + 1) * ((k % 2) ? -1 : 1)) * power;
    power *= u;
  }
  return value;
}

double regressionDigits(int degree, int first, int span) {
  std::vector<double> series(static_cast<std::size_t>(first + span + 1), 0.0);
  std::vector<double> fitted(series.size(), std::nan(""));
  for (int j = first; j <= first + span; ++j) {
    series[static_cast<std::size_t>(j)] = static_cast<double>(testPolynomial(degree, first, span, j));
  }
  iRegrV1(span, first, degree, series.data(), fitted.data());
  Wide largestError = 0, largest = 0;
  for (int j = first; j <= first + span; ++j) {
    const double value = fitted[static_cast<std::size_t>(j)];
    if (!std::isfinite(value)) return 0.0;
    const Wide exact = testPolynomial(degree, first, span, j);
    const Wide error = static_cast<Wide>(value) - exact;
    const Wide absError = error < 0 ? -error : error;
    const Wide magnitude = exact < 0 ? -exact : exact;
    if (absError > largestError) largestError = absError;
    if (magnitude > largest) largest = magnitude;
  }
  return digitsKept(static_cast<double>(largestError / largest));
}

}  // namespace

int main() {
  std::printf("Reference arithmetic: %s\n\n", wideName);

  const int lengths[] = {200, 2000};
  const int periods[] = {4, 10, 20, 40, 100, 200, 400, 1000, 2000, 4000, 10000, 20000};
  std::printf("Trend: significant digits kept (largest error over the series / largest value)\n");
  std::printf("| period | lambda | n = 200 | n = 2000 |\n|---:|---:|---:|---:|\n");
  std::vector<double> signals[2] = {testSignal(lengths[0]), testSignal(lengths[1])};
  for (int period : periods) {
    double block[7] = {};
    prepareHPFDLL(period, block);
    std::printf("| %d | %.3g | %.1f | %.1f |\n", period, block[0], trendDigits(period, signals[0]),
                trendDigits(period, signals[1]));
  }

  const int firsts[] = {0, 100, 1000, 10000, 100000};
  const int span = 99;
  std::printf("\nRegression: significant digits kept, 100 points (span 99) from the first index\n");
  std::printf("| degree | first 0 | first 100 | first 1000 | first 10000 | first 100000 |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|\n");
  for (int degree = 0; degree <= 8; ++degree) {
    std::printf("| %d |", degree);
    for (int first : firsts) std::printf(" %.1f |", regressionDigits(degree, first, span));
    std::printf("\n");
  }
  return 0;
}
