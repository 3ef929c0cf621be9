// Measures how many significant digits the trend and the regression keep, by comparing the
// library's double results with a reference computed in quadruple precision from the same
// double inputs. Prints the tables that docs/reference.md quotes, or writes them as the header
// of measured limits that the hosts' argument checks warn from.
//
// Trend: the reference solves (I + lambda K'K) x = y with the library's own double lambda, by
// the same banded LDL' elimination, in __float128; the matrix is symmetric positive definite,
// so the elimination is stable and the reference is good to about 30 digits while the double
// solve loses about log10(16 lambda) of its 16.
// Regression: the series is a polynomial of the fitted degree, so the exact least-squares fit
// is the polynomial itself; the error is the fitted value against it.
#include <cmath>
#include <cstdio>
#include <cstring>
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

// The measured periods and first indices, and what the measurement found at each.
constexpr int trendLengths[] = {200, 2000};
constexpr int measuredPeriods[] = {4, 10, 20, 40, 100, 200, 400, 1000, 2000, 4000, 10000, 20000};
constexpr int measuredFirsts[] = {0, 100, 1000, 10000, 100000};
constexpr int regressionSpan = 99;
constexpr int maxDegree = 8;
constexpr std::size_t periodCount = sizeof measuredPeriods / sizeof measuredPeriods[0];
constexpr std::size_t firstCount = sizeof measuredFirsts / sizeof measuredFirsts[0];

struct Measurements {
  double lambda[periodCount];
  double trend[periodCount][2];  // by period, then by length
  double regression[maxDegree + 1][firstCount];
};

Measurements measure() {
  Measurements m{};
  const std::vector<double> signals[2] = {testSignal(trendLengths[0]), testSignal(trendLengths[1])};
  for (std::size_t p = 0; p < periodCount; ++p) {
    double block[7] = {};
    prepareHPFDLL(measuredPeriods[p], block);
    m.lambda[p] = block[0];
    for (std::size_t l = 0; l < 2; ++l) m.trend[p][l] = trendDigits(measuredPeriods[p], signals[l]);
  }
  for (int degree = 0; degree <= maxDegree; ++degree) {
    for (std::size_t f = 0; f < firstCount; ++f) {
      m.regression[degree][f] = regressionDigits(degree, measuredFirsts[f], regressionSpan);
    }
  }
  return m;
}

void printTables(const Measurements& m) {
  std::printf("Reference arithmetic: %s\n\n", wideName);
  std::printf("Trend: significant digits kept (largest error over the series / largest value)\n");
  std::printf("| period | lambda | n = %d | n = %d |\n|---:|---:|---:|---:|\n", trendLengths[0],
              trendLengths[1]);
  for (std::size_t p = 0; p < periodCount; ++p) {
    std::printf("| %d | %.3g | %.1f | %.1f |\n", measuredPeriods[p], m.lambda[p], m.trend[p][0],
                m.trend[p][1]);
  }
  std::printf("\nRegression: significant digits kept, %d points (span %d) from the first index\n",
              regressionSpan + 1, regressionSpan);
  std::printf("| degree |");
  for (int first : measuredFirsts) std::printf(" first %d |", first);
  std::printf("\n|---:|");
  for (std::size_t f = 0; f < firstCount; ++f) std::printf("---:|");
  std::printf("\n");
  for (int degree = 0; degree <= maxDegree; ++degree) {
    std::printf("| %d |", degree);
    for (std::size_t f = 0; f < firstCount; ++f) std::printf(" %.1f |", m.regression[degree][f]);
    std::printf("\n");
  }
}

// The tables as C++ constants for the hosts' argument checks: the digits exactly as the
// Markdown tables print them (one decimal), the trend's the lower of the two lengths.
bool writeHeader(const Measurements& m, const char* path) {
  std::FILE* out = std::fopen(path, "w");
  if (out == nullptr) return false;
  std::fprintf(out,
               "// Written by tools/conditioning/measure_conditioning at build time; not edited.\n"
               "#ifndef QUILLANE_CONTRACT_MEASURED_TABLES_H\n"
               "#define QUILLANE_CONTRACT_MEASURED_TABLES_H\n\n"
               "namespace quillane::contract::measured {\n\n"
               "// Digits of the trend by cut-off period (%s reference, lengths %d and %d).\n"
               "constexpr long trendPeriods[] = {",
               wideName, trendLengths[0], trendLengths[1]);
  for (std::size_t p = 0; p < periodCount; ++p) {
    std::fprintf(out, "%s%d", p == 0 ? "" : ", ", measuredPeriods[p]);
  }
  std::fprintf(out, "};\n// The library's smoothing weight lambda of each of those periods, to the bit.\n"
                    "constexpr double trendWeights[] = {");
  for (std::size_t p = 0; p < periodCount; ++p) {
    std::fprintf(out, "%s%a", p == 0 ? "" : ", ", m.lambda[p]);
  }
  std::fprintf(out, "};\nconstexpr double trendDigits[] = {");
  for (std::size_t p = 0; p < periodCount; ++p) {
    const double lower = m.trend[p][0] < m.trend[p][1] ? m.trend[p][0] : m.trend[p][1];
    std::fprintf(out, "%s%.1f", p == 0 ? "" : ", ", lower);
  }
  std::fprintf(out, "};\n\n// Digits of the regression by degree and by the last index of a %d-point "
                    "segment.\nconstexpr long regressionLastIndices[] = {",
               regressionSpan + 1);
  for (std::size_t f = 0; f < firstCount; ++f) {
    std::fprintf(out, "%s%d", f == 0 ? "" : ", ", measuredFirsts[f] + regressionSpan);
  }
  std::fprintf(out, "};\nconstexpr double regressionDigits[%d][%zu] = {\n", maxDegree + 1,
               firstCount);
  for (int degree = 0; degree <= maxDegree; ++degree) {
    std::fprintf(out, "    {");
    for (std::size_t f = 0; f < firstCount; ++f) {
      std::fprintf(out, "%s%.1f", f == 0 ? "" : ", ", m.regression[degree][f]);
    }
    std::fprintf(out, "},\n");
  }
  std::fprintf(out, "};\n\n}  // namespace quillane::contract::measured\n\n"
                    "#endif  // QUILLANE_CONTRACT_MEASURED_TABLES_H\n");
  return std::fclose(out) == 0;
}

}  // namespace

// No argument: the Markdown tables on standard output. --header <file>: the same measurements
// as a C++ header.
int main(int argc, char** argv) {
  const Measurements measurements = measure();
  if (argc == 3 && std::strcmp(argv[1], "--header") == 0) {
    if (writeHeader(measurements, argv[2])) return 0;
    std::fprintf(stderr, "measure_conditioning: cannot write %s\n", argv[2]);
    return 1;
  }
  if (argc != 1) {
    std::fprintf(stderr, "usage: measure_conditioning [--header <file>]\n");
    return 2;
  }
  printTables(measurements);
  return 0;
}
