// Rolling bands and the regression channel over a panel of K series of n values, the series
// split over worker threads (forEachSeriesRange: the same bits for any count). The toolkit
// takes series one after another (value i of series k at k n + i) and lays pair p of series k
// at (p K + k) n + i, K the series of the call; numpy hands over any strides.
//
// Each thread goes through its range a chunk of a few series at a time, sized so that what a
// chunk touches stays in a core's cache:
// - the chunk's series are read in place when the panel holds them one after another, and
//   otherwise (a DataFrame's rows, a transposed array) gathered into a block of the thread's
//   own; the same for the centre line;
// - the inputs are screened for NaN right there, in cache, so the missing-value warning needs
//   no pass of its own over the panel;
// - the results that are one (K, n) panel each (line, slope, sigma, and the pairs when there
//   is one) are written by the library in place; two or three pairs, whose blocks lie K n apart
//   in the result but count n apart in a call of count series, go through pair blocks of the
//   thread's own and out with streaming stores (unless one call covers the whole panel).
// The library gets every series' values unchanged, so every result is the one of the series
// alone, to the bit.
#ifndef QUILLANE_PYTHON_WINDOWED_PANELS_H
#define QUILLANE_PYTHON_WINDOWED_PANELS_H

#include <pybind11/numpy.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "quillane_toolkit.h"

#include "series_threads.h"
#include "streaming_copy.h"

namespace quillane::python {

// A panel as numpy lays it out: value i of series k at data[k seriesStride + i valueStride]
// (element strides, either sign). A one-dimensional array is a panel of one series.
struct PanelLayout {
  const double* data;
  std::int32_t series, values;
  std::ptrdiff_t seriesStride, valueStride;

  // The series one after another, as the toolkit reads them.
  bool runs() const { return valueStride == 1 && (series <= 1 || seriesStride == values); }
  // Neighbouring series closer than neighbouring values.
  bool sideBySide() const { return std::abs(valueStride) > std::abs(seriesStride); }
};

inline PanelLayout panelLayout(const pybind11::array_t<double>& panel, const char* name) {
  if (panel.ndim() != 1 && panel.ndim() != 2) {
    throw pybind11::value_error(std::string(name) + " must be one- or two-dimensional");
  }
  const bool single = panel.ndim() == 1;
  const pybind11::ssize_t values = panel.shape(single ? 0 : 1);
  const pybind11::ssize_t series = single ? 1 : panel.shape(0);
  if (series > INT32_MAX || values > INT32_MAX) {
    throw pybind11::value_error(std::string(name) + " is too large for 32-bit counts");
  }
  const auto element = static_cast<pybind11::ssize_t>(sizeof(double));
  const pybind11::ssize_t valueBytes = panel.strides(single ? 0 : 1);
  const pybind11::ssize_t seriesBytes = single ? values * valueBytes : panel.strides(0);
  if (seriesBytes % element != 0 || valueBytes % element != 0) {
    throw pybind11::value_error(std::string(name) + " must be aligned to whole doubles");
  }
  return {panel.data(), static_cast<std::int32_t>(series), static_cast<std::int32_t>(values),
          seriesBytes / element, valueBytes / element};
}

// Series first .. first + count - 1 one after another into `into` (count n doubles), in the
// order that reads the source's nearer neighbours together.
inline void gatherSeries(const PanelLayout& panel, std::int64_t first, std::int32_t count,
                         double* into) {
  const std::ptrdiff_t n = panel.values;
  const double* from = panel.data + first * panel.seriesStride;
  if (!panel.sideBySide()) {
    for (std::ptrdiff_t j = 0; j < count; ++j) {
      const double* x = from + j * panel.seriesStride;
      for (std::ptrdiff_t i = 0; i < n; ++i) into[j * n + i] = x[i * panel.valueStride];
    }
  } else {  // the series side by side: a tile of values of all of them at a time (from L1)
    constexpr std::ptrdiff_t tile = 64;
    for (std::ptrdiff_t begin = 0; begin < n; begin += tile) {
      const std::ptrdiff_t end = std::min(n, begin + tile);
      for (std::ptrdiff_t j = 0; j < count; ++j) {
        const double* x = from + j * panel.seriesStride;
        for (std::ptrdiff_t i = begin; i < end; ++i) into[j * n + i] = x[i * panel.valueStride];
      }
    }
  }
}

// Whether values[0 .. n) hold a NaN or an infinity: x * 0 is 0 (of either sign) for a finite x
// and NaN for the others, summed in eight lanes of their own; only the sum's NaN is read, so the
// order of the additions does not matter.
inline bool holdsNaNOrInfinity(const double* values, std::ptrdiff_t n) {
  double a0 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0, a4 = 0.0, a5 = 0.0, a6 = 0.0, a7 = 0.0;
  std::ptrdiff_t i = 0;
  for (; i + 8 <= n; i += 8) {
    a0 += values[i] * 0.0;
    a1 += values[i + 1] * 0.0;
    a2 += values[i + 2] * 0.0;
    a3 += values[i + 3] * 0.0;
    a4 += values[i + 4] * 0.0;
    a5 += values[i + 5] * 0.0;
    a6 += values[i + 6] * 0.0;
    a7 += values[i + 7] * 0.0;
  }
  double sum = ((a0 + a1) + (a2 + a3)) + ((a4 + a5) + (a6 + a7));
  for (; i < n; ++i) sum += values[i] * 0.0;
  return sum != sum;
}

// The NaN among values[0 .. n): one quick look, and a count only where it finds one.
inline std::int64_t nanCount(const double* values, std::ptrdiff_t n) {
  if (!holdsNaNOrInfinity(values, n)) return 0;
  std::int64_t count = 0;
  for (std::ptrdiff_t i = 0; i < n; ++i) count += values[i] != values[i];
  return count;
}

// One chunk of a thread's range, as the library call sees it: series first .. first + count - 1
// one after another (in place or gathered), the centre's likewise (null without a centre),
// and where its pair blocks go, count n apart.
struct PanelChunk {
  std::int64_t first;
  std::int32_t count;
  const double* series;
  const double* centre;
  double* upper;
  double* lower;
};

// Doubles a chunk may touch: its inputs and its own pair blocks, about half a MiB.
constexpr std::ptrdiff_t chunkDoubles = std::ptrdiff_t{1} << 16;

// Runs call(chunk) (a toolkit status) over the panel x (and centre, null or of x's extents),
// `workers` threads at a time with the results' pairs blocks in upper and lower (pairs, K, n),
// and leaves in nanCounts[k] the NaN of series k of x. workPerValue: the operations per value
// (a window's width or a multiple), which decide how many threads are worth starting. To be
// called with the interpreter lock released.
template <class Call>
int forEachPanelChunk(const PanelLayout& x, const PanelLayout* centre, std::int32_t pairs,
                      double* upper, double* lower, std::int64_t workPerValue, int workers,
                      std::int64_t* nanCounts, Call&& call) {
  const std::ptrdiff_t n = x.values;
  const std::ptrdiff_t panelBlock = std::ptrdiff_t{x.series} * n;
  const bool gatherX = !x.runs();
  const bool gatherCentre = centre != nullptr && !centre->runs();
  const std::ptrdiff_t inputs = centre != nullptr ? 2 : 1;
  const auto stepFor = [&](std::ptrdiff_t perSeries) {
    return std::max<std::ptrdiff_t>(1, chunkDoubles / std::max<std::ptrdiff_t>(1, perSeries));
  };
  return forEachSeriesRange(x.series, std::max<std::ptrdiff_t>(n, 1) * workPerValue, workers, 1,
                            [&](std::int64_t begin, std::int64_t end) -> int {
    // Own pair blocks only where a call of fewer than all series needs them.
    std::ptrdiff_t step = stepFor(n * (inputs + (pairs > 1 ? 2 * pairs : 0)));
    const bool ownPairs = pairs > 1 && !(begin == 0 && end == x.series && step >= end);
    if (!ownPairs) step = stepFor(n * inputs);
    // Series side by side give a cache line of neighbours per value: they are gathered at
    // least a line's worth at a time, and the chunks go through them.
    const bool byLines = (gatherX && x.sideBySide()) || (gatherCentre && centre->sideBySide());
    const std::ptrdiff_t group = byLines ? std::max<std::ptrdiff_t>(step, lineDoubles) : step;
    const std::ptrdiff_t ownDoubles = group * n * ((gatherX ? 1 : 0) + (gatherCentre ? 1 : 0)) +
                                      (ownPairs ? 2 * pairs * step * n : 0);
    std::unique_ptr<double[]> own;
    if (ownDoubles > 0) {
      own.reset(new (std::nothrow) double[static_cast<std::size_t>(ownDoubles)]);
      if (!own) return static_cast<int>(QUILLANE_ERROR_NO_MEMORY);
    }
    double* ownSeries = own.get();
    double* ownCentre = ownSeries + (gatherX ? group * n : 0);
    double* ownUpper = ownCentre + (gatherCentre ? group * n : 0);
    int status = QUILLANE_OK;
    for (std::int64_t from = begin; from < end && status == QUILLANE_OK; from += group) {
      const auto gathered = static_cast<std::int32_t>(std::min<std::int64_t>(group, end - from));
      if (gatherX) gatherSeries(x, from, gathered, ownSeries);
      if (gatherCentre) gatherSeries(*centre, from, gathered, ownCentre);
      for (std::int64_t first = from; first < from + gathered && status == QUILLANE_OK;
           first += step) {
        PanelChunk chunk{first,
                         static_cast<std::int32_t>(
                             std::min<std::int64_t>(step, from + gathered - first)),
                         gatherX ? ownSeries + (first - from) * n : x.data + first * n, nullptr,
                         upper, lower};
        if (centre != nullptr) {
          chunk.centre = gatherCentre ? ownCentre + (first - from) * n : centre->data + first * n;
        }
        for (std::int32_t j = 0; j < chunk.count; ++j) {
          nanCounts[first + j] = nanCount(chunk.series + j * n, n);
        }
        const std::ptrdiff_t chunkBlock = std::ptrdiff_t{chunk.count} * n;
        if (ownPairs) {
          chunk.upper = ownUpper;
          chunk.lower = ownUpper + pairs * chunkBlock;
        } else if (pairs > 0) {
          chunk.upper = upper + first * n;
          chunk.lower = lower + first * n;
        }
        status = call(chunk);
        if (status != QUILLANE_OK || !ownPairs) continue;
        for (std::int32_t p = 0; p < pairs; ++p) {
          const std::ptrdiff_t at = p * panelBlock + first * n;
          streamRun(upper + at, chunk.upper + p * chunkBlock, chunkBlock, nullptr);
          streamRun(lower + at, chunk.lower + p * chunkBlock, chunkBlock, nullptr);
        }
      }
    }
    if (ownPairs) streamedOut();
    return status;
  });
}

}  // namespace quillane::python

#endif  // QUILLANE_PYTHON_WINDOWED_PANELS_H
