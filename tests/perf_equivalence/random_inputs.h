// Reproducible random inputs for the differential tests: fixed seeds, and a mixture of ordinary
// values with the awkward ones (NaN, infinities, signed zeros, subnormals, huge magnitudes).
#ifndef QUILLANE_TESTS_PERF_EQUIVALENCE_RANDOM_INPUTS_H
#define QUILLANE_TESTS_PERF_EQUIVALENCE_RANDOM_INPUTS_H

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "support/exact.h"

namespace quillane::testing {

class RandomInputs {
 public:
  explicit RandomInputs(std::uint64_t seed) : engine_(seed) {}

  std::int32_t integer(std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(engine_);
  }
  double uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(engine_);
  }
  bool chance(double p) { return std::bernoulli_distribution(p)(engine_); }

  // One ordinary value: normal noise at a random scale, sometimes an integer.
  double ordinary() {
    const double scale = std::ldexp(1.0, integer(-20, 20));
    const double value = std::normal_distribution<double>(0.0, 1.0)(engine_) * scale;
    return chance(0.1) ? std::round(value) : value;
  }

  // One awkward value.
  double special() {
    static const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                                    std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(),
                                    0.0,
                                    -0.0,
                                    std::numeric_limits<double>::denorm_min(),
                                    -std::numeric_limits<double>::min() / 3.0,
                                    std::numeric_limits<double>::max(),
                                    1e300,
                                    -1e-300};
    return values[integer(0, static_cast<std::int32_t>(std::size(values)) - 1)];
  }

  // A series: a smooth trend plus a cycle plus noise, with awkward values at the given rate.
  std::vector<double> series(std::int32_t n, double specialRate) {
    std::vector<double> values(static_cast<std::size_t>(n));
    const double level = ordinary(), slope = ordinary() * 1e-3, amplitude = ordinary();
    const double omega = uniform(0.01, 3.0), noise = std::fabs(ordinary());
    for (std::int32_t i = 0; i < n; ++i) {
      values[static_cast<std::size_t>(i)] =
          level + slope * i + amplitude * std::cos(omega * i) +
          noise * std::normal_distribution<double>(0.0, 1.0)(engine_);
      if (specialRate > 0.0 && chance(specialRate)) {
        values[static_cast<std::size_t>(i)] = special();
      }
    }
    return values;
  }

 private:
  std::mt19937_64 engine_;
};

// Index of the first element that differs (sameValue: any NaN matches any NaN), or -1.
inline long firstDifference(const double* actual, const double* expected, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (!sameValue(actual[i], expected[i])) return static_cast<long>(i);
  }
  return -1;
}

}  // namespace quillane::testing

#endif  // QUILLANE_TESTS_PERF_EQUIVALENCE_RANDOM_INPUTS_H
