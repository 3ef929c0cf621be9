// Test-side helpers for the band routines: one call shape for sigmaBands and sigma3Bands, and
// the outputs as guarded arrays addressed by write order (upper1, lower1, upper2, ...).
#ifndef QUILLANE_TESTS_BANDS_BAND_CALLS_H
#define QUILLANE_TESTS_BANDS_BAND_CALLS_H

#include <array>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "quillane.h"
#include "support/exact.h"
#include "vectors/bands_vectors.h"

namespace quillane::testing {

constexpr int maxBandOutputs = 2 * vectors::maxBandPairs;

// outputs[2p] is upper_(p+1), outputs[2p + 1] is lower_(p+1).
using BandOutputPointers = std::array<double*, maxBandOutputs>;

inline void callBands(int pairs, std::int32_t n, const double* factors, const double* series,
                      const double* centre, const BandOutputPointers& out) {
  if (pairs == 2) {
    sigmaBands(n, factors[0], factors[1], series, centre, out[0], out[1], out[2], out[3]);
  } else {
    sigma3Bands(n, factors[0], factors[1], factors[2], series, centre, out[0], out[1], out[2],
                out[3], out[4], out[5]);
  }
}

// Six separate guarded output arrays of one length.
struct BandOutputs {
  explicit BandOutputs(std::size_t n) {
    for (int s = 0; s < maxBandOutputs; ++s) arrays.emplace_back(n);
  }
  BandOutputPointers pointers() {
    BandOutputPointers out{};
    for (int s = 0; s < maxBandOutputs; ++s) out[s] = arrays[s].data();
    return out;
  }
  std::vector<GuardedArray> arrays;
};

// The expected band of output slot s of a worked case at element i.
inline double expectedBand(const vectors::BandsCase& c, int slot, int i) {
  return slot % 2 == 0 ? c.upper[slot / 2][i] : c.lower[slot / 2][i];
}

// The worked case of that name; aborts the test binary's setup when the table lacks it.
inline const vectors::BandsCase& bandsCase(const char* name) {
  for (const vectors::BandsCase& c : vectors::bandsCases) {
    if (std::string(c.name) == name) return c;
  }
  throw std::invalid_argument(name);
}

}  // namespace quillane::testing

namespace quillane::vectors {
// Names the case in test output instead of dumping its bytes.
inline void PrintTo(const BandsCase& c, std::ostream* out) { *out << c.name; }
}  // namespace quillane::vectors

#endif  // QUILLANE_TESTS_BANDS_BAND_CALLS_H
