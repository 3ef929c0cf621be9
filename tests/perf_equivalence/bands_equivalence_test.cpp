// The band routines against the transcription, including every aliasing of an output with the
// series or the centre, where the order of reads and writes decides the values.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "quillane.h"
#include "random_inputs.h"
#include "reference/reference_routines.h"

namespace quillane::testing {
namespace {

// Arrays 0 and 1 are the series and the centre; 2 .. 7 the outputs, unless an output is aliased
// to an earlier array.
struct BandArrays {
  std::vector<std::vector<double>> storage;
  double* outputs[6];
};

BandArrays makeArrays(const std::vector<double>& series, const std::vector<double>& centre,
                      const int (&aliases)[6]) {
  BandArrays arrays;
  arrays.storage = {series, centre};
  for (int p = 0; p < 6; ++p) arrays.storage.emplace_back(series.size(), -3.5);
  for (int p = 0; p < 6; ++p) arrays.outputs[p] = arrays.storage[static_cast<std::size_t>(aliases[p])].data();
  return arrays;
}

TEST(BandsEquivalence, RandomFactorsSizesAndAliasing) {
  RandomInputs random(0xba4d01);
  for (int round = 0; round < 3000; ++round) {
    const std::int32_t n = random.chance(0.1) ? random.integer(-2, 1) : random.integer(1, 300);
    const std::size_t size = n > 0 ? static_cast<std::size_t>(n) : 1;
    const std::vector<double> series = random.series(static_cast<std::int32_t>(size), 0.01);
    const std::vector<double> centre = random.series(static_cast<std::int32_t>(size), 0.01);
    double factors[3];
    for (double& f : factors) {
      f = random.chance(0.2) ? random.special() : random.chance(0.2) ? -1.0 : random.uniform(0, 4);
    }
    int aliases[6];
    for (int p = 0; p < 6; ++p) aliases[p] = random.chance(0.15) ? random.integer(0, p + 1) : p + 2;

    BandArrays expected = makeArrays(series, centre, aliases);
    BandArrays actual = makeArrays(series, centre, aliases);
    const bool three = random.chance(0.5);
    reference::sigmaBands(n, factors, expected.storage[0].data(), expected.storage[1].data(),
                          expected.outputs, expected.outputs + 3, three ? 3 : 2);
    // outputs holds upper1, upper2, upper3, lower1, lower2, lower3.
    double* const* o = actual.outputs;
    if (three) {
      sigma3Bands(n, factors[0], factors[1], factors[2], actual.storage[0].data(),
                  actual.storage[1].data(), o[0], o[3], o[1], o[4], o[2], o[5]);
    } else {
      sigmaBands(n, factors[0], factors[1], actual.storage[0].data(), actual.storage[1].data(),
                 o[0], o[3], o[1], o[4]);
    }
    for (std::size_t a = 0; a < expected.storage.size(); ++a) {
      ASSERT_EQ(firstDifference(actual.storage[a].data(), expected.storage[a].data(), size), -1)
          << "array " << a << ", n = " << n << ", round " << round;
    }
  }
}

}  // namespace
}  // namespace quillane::testing
