// Where the windowed indicators (rolling bands, the regression channel) write, and the one way
// they write a value: the line, its sigma, and for each enabled pair line + factor sigma and
// line - factor sigma (factor sigma rounded once, as the whole-series bands form it).
#ifndef QUILLANE_BANDS_WINDOWED_OUTPUTS_H
#define QUILLANE_BANDS_WINDOWED_OUTPUTS_H

#include <cstddef>
#include <cstdint>

namespace quillane {

// A pair is drawn when its factor is greater than 0 (0, negatives and NaN disable it).
constexpr std::int32_t maxBandPairs = 3;

inline bool pairEnabled(double factor) { return factor > 0.0; }

// Any output may be null (not written). upper and lower hold pairCount blocks of
// seriesCount * valueCount values, pair p of series k at (p * seriesCount + k) * valueCount; a
// disabled pair's block is never touched. line receives the line the bands lie around, slope
// the channel's slope (the bands have none).
struct WindowedOutputs {
  double* line;
  double* slope;
  double* sigma;
  double* upper;
  double* lower;
};

struct PairWriter {
  std::int32_t pairCount;
  const double* factors;
  const WindowedOutputs& out;
  std::ptrdiff_t pairStride;

  void write(std::ptrdiff_t at, double line, double sigma) const {
    if (out.line != nullptr) out.line[at] = line;
    if (out.sigma != nullptr) out.sigma[at] = sigma;
    for (std::int32_t p = 0; p < pairCount; ++p) {
      if (!pairEnabled(factors[p])) continue;
      const double offset = factors[p] * sigma;
      if (out.upper != nullptr) out.upper[p * pairStride + at] = line + offset;
      if (out.lower != nullptr) out.lower[p * pairStride + at] = line - offset;
    }
  }
};

}  // namespace quillane

#endif  // QUILLANE_BANDS_WINDOWED_OUTPUTS_H
