// A reference for the joint least-squares harmonic fit, written independently of the
// library's refinement: the concentrated residual sum of squares RSS(w_1 .. w_H) (the linear
// part solved exactly at each w, by Gaussian elimination with partial pivoting) in long double,
// minimised by cyclic golden-section searches along each frequency and each pair of them. Slow and plain on
// purpose; long double carries 11 more bits than double on x86.
#ifndef QUILLANE_TESTS_TOOLKIT_LONG_DOUBLE_NLS_H
#define QUILLANE_TESTS_TOOLKIT_LONG_DOUBLE_NLS_H

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace quillane::testing {

struct NlsFit {
  std::vector<long double> frequencies, cosAmplitudes, sinAmplitudes;
  long double constant = 0.0L, rss = 0.0L;
};

// `present` empty: every sample.
inline NlsFit linearFitAt(const std::vector<double>& x, const std::vector<bool>& present,
                          const std::vector<long double>& w) {
  const std::size_t h = w.size(), p = 2 * h + 1;
  std::vector<long double> m(p * (p + 1), 0.0L);
  std::vector<long double> columns(x.size() * p);
  for (std::size_t k = 0; k < x.size(); ++k) {
    long double* phi = &columns[k * p];
    phi[0] = 1.0L;
    for (std::size_t j = 0; j < h; ++j) {
      phi[2 * j + 1] = std::cos(static_cast<long double>(k) * w[j]);
      phi[2 * j + 2] = std::sin(static_cast<long double>(k) * w[j]);
    }
    if (!present.empty() && !present[k]) continue;
    for (std::size_t i = 0; i < p; ++i) {
      for (std::size_t j = 0; j < p; ++j) m[i * (p + 1) + j] += phi[i] * phi[j];
      m[i * (p + 1) + p] += phi[i] * x[k];
    }
  }
  for (std::size_t c = 0; c < p; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < p; ++r) {
      if (std::fabs(m[r * (p + 1) + c]) > std::fabs(m[pivot * (p + 1) + c])) pivot = r;
    }
    for (std::size_t j = 0; j <= p; ++j) std::swap(m[c * (p + 1) + j], m[pivot * (p + 1) + j]);
    for (std::size_t r = c + 1; r < p; ++r) {
      const long double f = m[r * (p + 1) + c] / m[c * (p + 1) + c];
      for (std::size_t j = c; j <= p; ++j) m[r * (p + 1) + j] -= f * m[c * (p + 1) + j];
    }
  }
  std::vector<long double> beta(p);
  for (std::size_t i = p; i-- > 0;) {
    long double s = m[i * (p + 1) + p];
    for (std::size_t j = i + 1; j < p; ++j) s -= m[i * (p + 1) + j] * beta[j];
    beta[i] = s / m[i * (p + 1) + i];
  }
  NlsFit fit;
  fit.frequencies = w;
  fit.constant = beta[0];
  for (std::size_t j = 0; j < h; ++j) {
    fit.cosAmplitudes.push_back(beta[2 * j + 1]);
    fit.sinAmplitudes.push_back(beta[2 * j + 2]);
  }
  for (std::size_t k = 0; k < x.size(); ++k) {
    if (!present.empty() && !present[k]) continue;
    const long double* phi = &columns[k * p];
    long double f = 0.0L;
    for (std::size_t i = 0; i < p; ++i) f += beta[i] * phi[i];
    fit.rss += (x[k] - f) * (x[k] - f);
  }
  return fit;
}

// Minimises from `start` with each search spanning +-width around the current frequency.
inline NlsFit referenceNls(const std::vector<double>& x, const std::vector<bool>& present,
                           std::vector<long double> w, long double width, int sweeps = 36) {
  const long double ratio = (std::sqrt(5.0L) - 1.0L) / 2.0L;
  // Each frequency alone, then each pair moved together and apart: close tones' frequencies
  // are strongly coupled, which a search along the axes alone crosses only slowly.
  std::vector<std::vector<long double>> directions;
  for (std::size_t i = 0; i < w.size(); ++i) {
    directions.emplace_back(w.size(), 0.0L);
    directions.back()[i] = 1.0L;
    for (std::size_t j = i + 1; j < w.size(); ++j) {
      for (long double sign : {1.0L, -1.0L}) {
        directions.emplace_back(w.size(), 0.0L);
        directions.back()[i] = 1.0L;
        directions.back()[j] = sign;
      }
    }
  }
  for (int sweep = 0; sweep < sweeps; ++sweep) {
    for (const auto& d : directions) {
      auto rssAt = [&](long double t) {
        std::vector<long double> trial = w;
        for (std::size_t i = 0; i < w.size(); ++i) trial[i] += t * d[i];
        return linearFitAt(x, present, trial).rss;
      };
      long double lo = -width, hi = width;
      long double c = hi - ratio * (hi - lo), e = lo + ratio * (hi - lo);
      long double fc = rssAt(c), fe = rssAt(e);
      for (int i = 0; i < 40; ++i) {
        if (fc < fe) {
          hi = e; e = c; fe = fc; c = hi - ratio * (hi - lo); fc = rssAt(c);
        } else {
          lo = c; c = e; fc = fe; e = lo + ratio * (hi - lo); fe = rssAt(e);
        }
      }
      const long double t = (lo + hi) / 2.0L;
      for (std::size_t i = 0; i < w.size(); ++i) w[i] += t * d[i];
    }
    width = width * 0.7L;
  }
  return linearFitAt(x, present, w);
}

}  // namespace quillane::testing

#endif  // QUILLANE_TESTS_TOOLKIT_LONG_DOUBLE_NLS_H
