// A dense solve in long double, the independent reference for the banded trend solves: Gaussian
// elimination with partial pivoting on the full matrix.
#ifndef QUILLANE_TESTS_TREND_DENSE_REFERENCE_H
#define QUILLANE_TESTS_TREND_DENSE_REFERENCE_H

#include <cmath>
#include <utility>
#include <vector>

namespace quillane::testing {

using Matrix = std::vector<std::vector<long double>>;

// W + lambda K'K for the weights w (the identity in place of W for unit weights), K the
// (n - 2) x n second-difference matrix (none for n < 3: the matrix is W).
inline Matrix trendMatrix(const std::vector<long double>& w, long double lambda) {
  const int n = static_cast<int>(w.size());
  Matrix a(n, std::vector<long double>(n, 0.0L));
  const long double k[3] = {1, -2, 1};
  for (int r = 0; r + 2 < n; ++r) {
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) a[r + i][r + j] += lambda * k[i] * k[j];
    }
  }
  for (int i = 0; i < n; ++i) a[i][i] += w[i];
  return a;
}

inline std::vector<long double> solveDense(Matrix a, std::vector<long double> b) {
  const int n = static_cast<int>(b.size());
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int r = col + 1; r < n; ++r) {
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    }
    std::swap(a[col], a[pivot]);
    std::swap(b[col], b[pivot]);
    for (int r = col + 1; r < n; ++r) {
      const long double m = a[r][col] / a[col][col];
      for (int c = col; c < n; ++c) a[r][c] -= m * a[col][c];
      b[r] -= m * b[col];
    }
  }
  std::vector<long double> x(n);
  for (int r = n - 1; r >= 0; --r) {
    long double s = b[r];
    for (int c = r + 1; c < n; ++c) s -= a[r][c] * x[c];
    x[r] = s / a[r][r];
  }
  return x;
}

}  // namespace quillane::testing

#endif  // QUILLANE_TESTS_TREND_DENSE_REFERENCE_H
