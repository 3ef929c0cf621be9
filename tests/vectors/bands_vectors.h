// Worked cases of the deviation bands, shared by every test host (plain C++17, no framework).
//
// Every band value below is the shortest decimal that round-trips to the double the stated
// order of operations gives, so a host compares bit patterns after parsing the literal:
// sigma = sqrt(S / (N + 1)) with S the ascending running sum of (series - centre)^2, then
// upper = centre + factor sigma and lower = centre - factor sigma.
#ifndef QUILLANE_TESTS_VECTORS_BANDS_VECTORS_H
#define QUILLANE_TESTS_VECTORS_BANDS_VECTORS_H

#include <cstdint>

namespace quillane::vectors {

constexpr int maxBandPairs = 3;
constexpr int maxBandValues = 5;

struct BandsCase {
  const char* name;
  int pairs;  // 2: sigmaBands, 3: sigma3Bands
  std::int32_t valueCount;
  double factors[maxBandPairs];  // only the first `pairs` are passed
  double series[maxBandValues];
  double centre[maxBandValues];
  double deviationSum;  // S, exact
  double sigma;         // exact bits
  // A pair is written only when enabled; a disabled pair's arrays keep their contents.
  bool enabled[maxBandPairs];
  double upper[maxBandPairs][maxBandValues];
  double lower[maxBandPairs][maxBandValues];
};

constexpr BandsCase bandsCases[] = {
    {"TwoPairsFiveValues",
     2,
     5,
     {1.0, 2.0, 0.0},
     {10.0, 12.0, 11.0, 13.0, 12.0},
     {10.5, 11.0, 11.5, 12.0, 12.5},
     2.75,
     0.67700320038633,  // sqrt(2.75 / 6)
     {true, true, false},
     {{11.17700320038633, 11.67700320038633, 12.17700320038633, 12.67700320038633,
       13.17700320038633},
      {11.85400640077266, 12.35400640077266, 12.85400640077266, 13.35400640077266,
       13.85400640077266},
      {}},
     {{9.82299679961367, 10.32299679961367, 10.82299679961367, 11.32299679961367,
       11.82299679961367},
      {9.14599359922734, 9.64599359922734, 10.14599359922734, 10.64599359922734,
       11.14599359922734},
      {}}},
    // The divisor N + 1 makes sigma exactly 1 here; a divisor of N would give
    // 1.118033988749895.
    {"ThreePairsThirdDisabled",
     3,
     4,
     {1.0, 2.0, 0.0},
     {12.0, 11.5, 11.0, 11.5},
     {10.0, 10.5, 11.0, 11.5},
     5.0,
     1.0,
     {true, true, false},
     {{11.0, 11.5, 12.0, 12.5}, {12.0, 12.5, 13.0, 13.5}, {}},
     {{9.0, 9.5, 10.0, 10.5}, {8.0, 8.5, 9.0, 9.5}, {}}},
    // The same data with a third factor of 3 (derived by hand: sigma is exactly 1).
    {"ThreePairsAllEnabled",
     3,
     4,
     {1.0, 2.0, 3.0},
     {12.0, 11.5, 11.0, 11.5},
     {10.0, 10.5, 11.0, 11.5},
     5.0,
     1.0,
     {true, true, true},
     {{11.0, 11.5, 12.0, 12.5}, {12.0, 12.5, 13.0, 13.5}, {13.0, 13.5, 14.0, 14.5}},
     {{9.0, 9.5, 10.0, 10.5}, {8.0, 8.5, 9.0, 9.5}, {7.0, 7.5, 8.0, 8.5}}},
    {"OneValueNegativeFactor",
     2,
     1,
     {1.0, -2.0, 0.0},
     {3.0},
     {1.0},
     4.0,
     1.4142135623730951,  // sqrt(4 / 2)
     {true, false, false},
     {{2.414213562373095}, {}, {}},
     {{-0.41421356237309515}, {}, {}}},
};

}  // namespace quillane::vectors

#endif  // QUILLANE_TESTS_VECTORS_BANDS_VECTORS_H
