// The body of a lane kernel, compiled once per vector width: a translation unit defines
// QUILLANE_VECTOR_DOUBLES (doubles per vector), QUILLANE_KERNEL_VECTORS (vectors in flight in
// the solve) and optionally QUILLANE_ROLLING_VECTORS (in flight in the rolling sweep, which has
// no back substitution and so gains from more; the solve's count by default) and optionally
// QUILLANE_LONG_SERIES_VECTORS (the narrower group of long series, longSeriesRows; the solve's
// count by default) and optionally QUILLANE_TILES_TOGETHER (the tiles of value runs that a band
// computes row by row together; 1 by default), includes this file and names the kernel with
// laneKernelNamed. Everything here has internal linkage, and of the shared headers it uses
// plain structs and instantiates templates only, on its own vector type or its own KernelUnit:
// no inline function with external linkage is compiled here, so none compiled for one
// instruction set can be linked in place of another's (the toolkit's vector-code test holds the
// built library to that).
#ifndef QUILLANE_TREND_LANE_KERNEL_BODY_H
#define QUILLANE_TREND_LANE_KERNEL_BODY_H

#if !defined(QUILLANE_VECTOR_DOUBLES) || !defined(QUILLANE_KERNEL_VECTORS)
#error "define the vector width and the vectors in flight before including the kernel body"
#endif

#include <cstddef>
#include <cstdint>

#include "trend/lane_kernels.h"
#include "trend/pentadiagonal_steps.h"

namespace quillane {
namespace {

typedef double Vector __attribute__((vector_size(8 * QUILLANE_VECTOR_DOUBLES)));
constexpr int vectorDoubles = QUILLANE_VECTOR_DOUBLES;
constexpr int solveVectors = QUILLANE_KERNEL_VECTORS;
#if defined(QUILLANE_LONG_SERIES_VECTORS)
constexpr int longSeriesVectors = QUILLANE_LONG_SERIES_VECTORS;
#else
constexpr int longSeriesVectors = solveVectors;
#endif
#if defined(QUILLANE_SIDE_BY_SIDE_VECTORS)
constexpr int sideBySideVectors = QUILLANE_SIDE_BY_SIDE_VECTORS;
#else
constexpr int sideBySideVectors = 0;
#endif
// The group instantiated for it (the solve's own where the kernel names none, never used then).
constexpr int sideBySideGroupVectors = sideBySideVectors == 0 ? solveVectors : sideBySideVectors;
#if defined(QUILLANE_TILES_TOGETHER)
constexpr int tilesTogether = QUILLANE_TILES_TOGETHER;
#else
constexpr int tilesTogether = 1;
#endif
#if defined(QUILLANE_ROLLING_VECTORS)
constexpr int rollingVectors = QUILLANE_ROLLING_VECTORS;
#else
constexpr int rollingVectors = solveVectors;
#endif
constexpr int rollingLanes = vectorDoubles * rollingVectors;
static_assert(vectorDoubles * solveVectors <= maxKernelLanes && rollingLanes <= maxKernelLanes &&
                  longSeriesVectors <= solveVectors &&
                  vectorDoubles * sideBySideVectors <= maxKernelLanes,
              "lanes beyond the stated working storage");

// Every loop over the vectors in flight below is unrolled, so that they live in registers.
inline Vector loadVector(const double* from) {
  Vector v;
  __builtin_memcpy(&v, from, sizeof v);
  return v;
}

inline void storeVector(double* to, Vector v) { __builtin_memcpy(to, &v, sizeof v); }

#if defined(__clang__)
#define QUILLANE_SHUFFLE(a, b, ...) __builtin_shufflevector(a, b, __VA_ARGS__)
#else
typedef long long ShuffleMask __attribute__((vector_size(8 * QUILLANE_VECTOR_DOUBLES)));
#define QUILLANE_SHUFFLE(a, b, ...) __builtin_shuffle(a, b, ShuffleMask{__VA_ARGS__})
#endif

// v[i] holds element t of vector i on entry and element i of vector t on return: a square tile
// of doubles turned over, the values moved and never changed.
inline void transposeTile(Vector v[vectorDoubles]) {
#if QUILLANE_VECTOR_DOUBLES == 2
  const Vector a = v[0], b = v[1];
  v[0] = QUILLANE_SHUFFLE(a, b, 0, 2);
  v[1] = QUILLANE_SHUFFLE(a, b, 1, 3);
#elif QUILLANE_VECTOR_DOUBLES == 4
  const Vector t0 = QUILLANE_SHUFFLE(v[0], v[1], 0, 4, 2, 6);
  const Vector t1 = QUILLANE_SHUFFLE(v[0], v[1], 1, 5, 3, 7);
  const Vector t2 = QUILLANE_SHUFFLE(v[2], v[3], 0, 4, 2, 6);
  const Vector t3 = QUILLANE_SHUFFLE(v[2], v[3], 1, 5, 3, 7);
  v[0] = QUILLANE_SHUFFLE(t0, t2, 0, 1, 4, 5);
  v[1] = QUILLANE_SHUFFLE(t1, t3, 0, 1, 4, 5);
  v[2] = QUILLANE_SHUFFLE(t0, t2, 2, 3, 6, 7);
  v[3] = QUILLANE_SHUFFLE(t1, t3, 2, 3, 6, 7);
#elif QUILLANE_VECTOR_DOUBLES == 8
  // Pairs of rows interleaved, then pairs of pairs, then halves.
  Vector t[8], q[8];
#pragma GCC unroll 4
  for (int i = 0; i < 8; i += 2) {
    t[i] = QUILLANE_SHUFFLE(v[i], v[i + 1], 0, 8, 2, 10, 4, 12, 6, 14);
    t[i + 1] = QUILLANE_SHUFFLE(v[i], v[i + 1], 1, 9, 3, 11, 5, 13, 7, 15);
  }
#pragma GCC unroll 2
  for (int i = 0; i < 8; i += 4) {
    q[i] = QUILLANE_SHUFFLE(t[i], t[i + 2], 0, 1, 8, 9, 4, 5, 12, 13);
    q[i + 1] = QUILLANE_SHUFFLE(t[i + 1], t[i + 3], 0, 1, 8, 9, 4, 5, 12, 13);
    q[i + 2] = QUILLANE_SHUFFLE(t[i], t[i + 2], 2, 3, 10, 11, 6, 7, 14, 15);
    q[i + 3] = QUILLANE_SHUFFLE(t[i + 1], t[i + 3], 2, 3, 10, 11, 6, 7, 14, 15);
  }
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    v[i] = QUILLANE_SHUFFLE(q[i], q[i + 4], 0, 1, 2, 3, 8, 9, 10, 11);
    v[i + 4] = QUILLANE_SHUFFLE(q[i], q[i + 4], 4, 5, 6, 7, 12, 13, 14, 15);
  }
#else
#error "no tile transpose for this vector width"
#endif
}

// Lanes whose values lie one after another move between the caller's runs and the sweeps in
// square tiles of vectorDoubles lanes by vectorDoubles values held in registers, a band of rows
// at a time as the sweeps reach it (forwardBandFromRuns, substituteBand); the rows past the last
// whole band move value by value through the buffer.
template <class Value>
inline void laneStarts(const LaneSeries<Value>& series, int u, Value* lane[vectorDoubles]) {
#pragma GCC unroll 16
  for (int i = 0; i < vectorDoubles; ++i) {
    lane[i] = series.values + series.laneOffsets[u * vectorDoubles + i];
  }
}

// The lanes are as many streams as lanes, more than the hardware prefetchers follow: each band
// asks for the band prefetchBands ahead of it in every lane (a hint that never faults, so its
// address may lie past either end of a series).
constexpr int prefetchBands = 2;
// Rows of lanes read from and written to memory (series side by side whose group's rows of w
// leave the caches) are asked for prefetchRows rows ahead of the sweep, forward for the series
// and backward for w and the trend: with 64 series of 1e5 side by side, 2.0-3.0 against
// 2.6-3.5 ns a value in three alternating rounds on a Zen 5 (AVX-512F), faster in each, where
// the hardware prefetchers alone leave the divider waiting on memory.
constexpr int prefetchRows = 48;

inline void prefetchAhead(const void* at, std::ptrdiff_t doubles, int forWrite) {
  const auto address = reinterpret_cast<std::uintptr_t>(at) +
                       static_cast<std::uintptr_t>(doubles * std::ptrdiff_t{sizeof(double)});
  if (forWrite) {
    __builtin_prefetch(reinterpret_cast<const void*>(address), 1);
  } else {
    __builtin_prefetch(reinterpret_cast<const void*>(address), 0);
  }
}

// Where the forward sweep leaves row j of w for the back substitution: the buffer's row, or the
// trend's own row where its lanes are adjacent and the group's rows of w fit the caches (the
// back substitution then overwrites each w with x in place and the buffer is not touched:
// 0.40 against 0.55 ns a value for 64 series of 2000 on a Zen 5). Longer series keep w in the
// buffer: they are bound by memory either way, and w in the trend measured no faster for 64
// series of 1e5 (a group of lanes narrower than the table then leaves half of each of the
// trend's rows to the next group).
constexpr std::int64_t wInTrendBytes = std::int64_t{4} << 20;

struct RowsOfW {
  double* first;
  std::ptrdiff_t stride;
  double* at(std::int32_t j) const { return first + j * stride; }
};

// Names this translation unit's own instantiation of the factorisation sweep.
struct KernelUnit {};

// A group of vectorsInFlight vectors of lanes solved side by side: the kernel's own group, and
// (where the kernel names one) the narrower group that long series take.
template <int vectors>
struct LaneGroup {
  static constexpr int vectorsInFlight = vectors;
  static constexpr int groupLanes = vectorDoubles * vectors;
  // The tiles of value runs that a band's sweep turns over and computes row by row together
  // (forwardBandFromRuns, substituteBand).
  static constexpr int tilesPerPass = vectors < tilesTogether ? vectors : tilesTogether;
  static_assert(vectors % tilesPerPass == 0, "a band's passes would leave vectors out");

  // The forward sweep over a band of lanes whose values lie one after another, tilesPerPass
  // vectors at a time: each vector's eight values of each lane are loaded as eight runs and
  // turned over in a tile held in registers, and the band's forward values of those vectors are
  // computed from the tiles row by row, every vector of a row before the next row, so the series
  // never goes through the buffer; only w is stored, for the back substitution. The vectors'
  // chains are independent; side by side in the instruction stream they overlap in the processor
  // however long a band's chain (a tile at a time, each vector's chain of a band's rows stands
  // ahead of the next vector's: on a Zen 5 the AVX-512F kernel's divider then waits). w_{j-1}
  // and w_{j-2} stay in registers. The arithmetic is forwardValue's, row by row, as in every
  // other layout.
  static void forwardBandFromRuns(const RowFactor* factors, std::int32_t b,
                                  const LaneSeries<const double>& series, RowsOfW wRows,
                                  Vector w1[vectorsInFlight], Vector w2[vectorsInFlight]) {
#pragma GCC unroll 16
    for (int p = 0; p < vectorsInFlight; p += tilesPerPass) {
      Vector tile[tilesPerPass][vectorDoubles];
#pragma GCC unroll 16
      for (int q = 0; q < tilesPerPass; ++q) {
        const double* lane[vectorDoubles];
        laneStarts(series, p + q, lane);
#pragma GCC unroll 16
        for (int i = 0; i < vectorDoubles; ++i) {
          prefetchAhead(lane[i], b + prefetchBands * vectorDoubles, 0);
          tile[q][i] = loadVector(lane[i] + b);
        }
        transposeTile(tile[q]);
      }
#pragma GCC unroll 16
      for (int t = 0; t < vectorDoubles; ++t) {
        const RowFactor& r = factors[b + t];
#pragma GCC unroll 16
        for (int q = 0; q < tilesPerPass; ++q) {
          const int u = p + q;
          const Vector w = forwardValue(tile[q][t], w1[u], w2[u], r.g, r.f2, r.z);
          w2[u] = w1[u];
          w1[u] = w;
          storeVector(wRows.at(b + t) + u * vectorDoubles, w);
        }
      }
    }
  }

  static void gatherRow(const LaneSeries<const double>& series, std::int32_t j, double* rows) {
    for (int l = 0; l < groupLanes; ++l) {
      rows[static_cast<std::ptrdiff_t>(j) * groupLanes + l] = series.values[series.laneOffsets[l] + j];
    }
  }

  static void scatterRow(const double* rows, std::int32_t j, const LaneSeries<double>& trend) {
    for (int l = 0; l < groupLanes; ++l) {
      trend.values[trend.laneOffsets[l] + j] = rows[static_cast<std::ptrdiff_t>(j) * groupLanes + l];
    }
  }

  // Row j of the vectors in flight: straight from the caller's row of lanes, gathered lane by lane,
  // or (value runs past the last whole band) from the buffer row that gatherRow filled.
  template <LaneLayout layout>
  static Vector laneRow(const LaneSeries<const double>& series, const double* values,
                        const double* row, int u) {
    if constexpr (layout == LaneLayout::lanesAdjacent) {
      return loadVector(values + u * vectorDoubles);
    } else if constexpr (layout == LaneLayout::strided) {
      Vector v;
#pragma GCC unroll 16
      for (int i = 0; i < vectorDoubles; ++i) {
        v[i] = values[series.laneOffsets[u * vectorDoubles + i]];
      }
      return v;
    } else {
      return loadVector(row + u * vectorDoubles);
    }
  }

  // Row i of the trend, where the layout writes it during the back substitution (value runs go
  // out a band at a time from registers, substituteIntoRuns).
  template <LaneLayout layout>
  static void storeLaneRow(const LaneSeries<double>& trend, double* values, int u, Vector v) {
    if constexpr (layout == LaneLayout::lanesAdjacent) {
      storeVector(values + u * vectorDoubles, v);
    } else if constexpr (layout == LaneLayout::strided) {
#pragma GCC unroll 16
      for (int i = 0; i < vectorDoubles; ++i) values[trend.laneOffsets[u * vectorDoubles + i]] = v[i];
    }
  }

  // The back substitution into lanes whose trend values lie one after another. The rows past
  // the last whole band go first, row by row through the buffer (scatterRow). Each band then runs
  // tilesPerPass vectors at a time: their values of x are computed row by row (as in
  // forwardBandFromRuns) into tiles held in registers, and each tile is turned over and stored as
  // eight runs, so x never goes back through the buffer. x_{i+1} and x_{i+2} stay in
  // registers throughout; the arithmetic is backValue's, row by row, as in every other layout.
  // x1[u] holds x_{n-1} = w_{n-1} on entry (already in the buffer's row n - 1).
  template <bool bandHoldsLastRow>
  static void substituteBand(const RowFactor* factors, std::int32_t b, const double* rows,
                             Vector x1[vectorsInFlight], Vector x2[vectorsInFlight],
                             const LaneSeries<double>& trend) {
#pragma GCC unroll 16
    for (int p = 0; p < vectorsInFlight; p += tilesPerPass) {
      Vector tile[tilesPerPass][vectorDoubles];
      constexpr int top = bandHoldsLastRow ? vectorDoubles - 2 : vectorDoubles - 1;
#pragma GCC unroll 16
      for (int q = 0; q < tilesPerPass; ++q) {
        if constexpr (bandHoldsLastRow) tile[q][vectorDoubles - 1] = x1[p + q];
      }
#pragma GCC unroll 16
      for (int t = top; t >= 0; --t) {
        const RowFactor& r = factors[b + t];
        const double* row = rows + static_cast<std::ptrdiff_t>(b + t) * groupLanes;
#pragma GCC unroll 16
        for (int q = 0; q < tilesPerPass; ++q) {
          const int u = p + q;
          const Vector x =
              backValue(loadVector(row + u * vectorDoubles), x1[u], x2[u], r.alpha, r.beta);
          x2[u] = x1[u];
          x1[u] = x;
          tile[q][t] = x;
        }
      }
#pragma GCC unroll 16
      for (int q = 0; q < tilesPerPass; ++q) {
        transposeTile(tile[q]);
        double* lane[vectorDoubles];
        laneStarts(trend, p + q, lane);
#pragma GCC unroll 16
        for (int i = 0; i < vectorDoubles; ++i) {
          prefetchAhead(lane[i], b - prefetchBands * vectorDoubles, 1);
          storeVector(lane[i] + b, tile[q][i]);
        }
      }
    }
  }

  static void substituteIntoRuns(const RowFactor* factors, std::int32_t n, double* rows,
                          Vector x1[vectorsInFlight], const LaneSeries<double>& trend) {
    const std::int32_t banded = n - n % vectorDoubles;
    Vector x2[vectorsInFlight];
#pragma GCC unroll 16
    for (int u = 0; u < vectorsInFlight; ++u) x2[u] = Vector{};
    for (std::int32_t i = n - 2; i >= banded; --i) {
      const RowFactor r = factors[i];
      double* row = rows + static_cast<std::ptrdiff_t>(i) * groupLanes;
#pragma GCC unroll 16
      for (int u = 0; u < vectorsInFlight; ++u) {
        const Vector x = backValue(loadVector(row + u * vectorDoubles), x1[u], x2[u], r.alpha,
                                   r.beta);
        x2[u] = x1[u];
        x1[u] = x;
        storeVector(row + u * vectorDoubles, x);
      }
    }
    for (std::int32_t j = banded; j < n; ++j) scatterRow(rows, j, trend);
    if (banded == 0) return;
    std::int32_t b = banded - vectorDoubles;
    if (banded == n) {
      substituteBand<true>(factors, b, rows, x1, x2, trend);
      b -= vectorDoubles;
    }
    for (; b >= 0; b -= vectorDoubles) substituteBand<false>(factors, b, rows, x1, x2, trend);
  }

  // The forward sweep keeps w in the buffer (n rows of lanes from the first 64-byte line in it),
  // or in the trend where its lanes are adjacent (RowsOfW); the back substitution reads w back
  // once and writes x to the caller only (x[n-1] = w[n-1] first). w_{j-1}, w_{j-2}, x_{i+1} and
  // x_{i+2} stay in registers, all starting from 0. A trend position is written only after the
  // series value at the same lane and row has been read (and, for value runs, a band of them),
  // so trend may be series with the same layout.

  template <LaneLayout seriesLayout, LaneLayout trendLayout>
  static void solveLanesIn(const BandRow* entries, RowFactor* factors, std::int32_t n,
                    LaneSeries<const double> series, double* buffer, LaneSeries<double> trend,
                    bool wAlwaysInTrend = false) {
    // The rows start on a 64-byte line (so no vector of a row straddles two): the buffer's three
    // rows beyond n leave room to move them up by fewer than eight doubles.
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(buffer);
    double* rows = buffer + ((64 - start % 64) % 64) / sizeof(double);
    const std::int32_t banded = n - n % vectorDoubles;  // rows in whole bands of tiles
    const bool fromMemory =
        std::int64_t{n} * groupLanes * std::int64_t{sizeof(double)} > wInTrendBytes;
    const bool wInTrend =
        trendLayout == LaneLayout::lanesAdjacent && (wAlwaysInTrend || !fromMemory);
    const RowsOfW wRows =
        wInTrend ? RowsOfW{trend.values, trend.valueStride} : RowsOfW{rows, groupLanes};

    Vector w1[vectorsInFlight], w2[vectorsInFlight];
#pragma GCC unroll 16
    for (int u = 0; u < vectorsInFlight; ++u) {
      w1[u] = Vector{};
      w2[u] = Vector{};
    }
    const auto forwardRow = [&](std::int32_t j, const RowFactor& r) {
      const double* values = series.values + j * series.valueStride;
      double* row = rows + static_cast<std::ptrdiff_t>(j) * groupLanes;
      if constexpr (seriesLayout == LaneLayout::valueRuns) gatherRow(series, j, rows);
#pragma GCC unroll 16
      for (int u = 0; u < vectorsInFlight; ++u) {
        if constexpr (seriesLayout == LaneLayout::lanesAdjacent) {
          if (fromMemory) {
            prefetchAhead(values + u * vectorDoubles, prefetchRows * series.valueStride, 0);
          }
        }
        const Vector w = forwardValue(laneRow<seriesLayout>(series, values, row, u), w1[u], w2[u],
                                      r.g, r.f2, r.z);
        w2[u] = w1[u];
        w1[u] = w;
        storeVector(wRows.at(j) + u * vectorDoubles, w);
      }
    };
    // The factorisation's own chain (the first group's) runs beside the lanes' chains.
    BasicFactorSweep<KernelUnit> sweep;
    const auto factorRow = [&](std::int32_t j) {
      if (entries != nullptr) factors[j] = sweep.row(entries[j].d, entries[j].e, entries[j].f);
    };
    std::int32_t fromRow = 0;
    if constexpr (seriesLayout == LaneLayout::valueRuns) {
      for (; fromRow < banded; fromRow += vectorDoubles) {
#pragma GCC unroll 16
        for (int t = 0; t < vectorDoubles; ++t) factorRow(fromRow + t);
        forwardBandFromRuns(factors, fromRow, series, wRows, w1, w2);
      }
    }
    for (std::int32_t j = fromRow; j < n; ++j) {
      factorRow(j);
      forwardRow(j, factors[j]);
    }
    double* last = trend.values + (n - 1) * trend.valueStride;
#pragma GCC unroll 16
    for (int u = 0; u < vectorsInFlight; ++u) storeLaneRow<trendLayout>(trend, last, u, w1[u]);
    Vector* x1 = w1;
    if constexpr (trendLayout == LaneLayout::valueRuns) {
      substituteIntoRuns(factors, n, rows, x1, trend);
      return;
    }
    // x goes straight to the caller: w is read once, nothing written back to the buffer.
    Vector x2[vectorsInFlight];
#pragma GCC unroll 16
    for (int u = 0; u < vectorsInFlight; ++u) x2[u] = Vector{};
    for (std::int32_t i = n - 2; i >= 0; --i) {
      const RowFactor r = factors[i];
      const double* row = wRows.at(i);
      double* values = trend.values + i * trend.valueStride;
#pragma GCC unroll 16
      for (int u = 0; u < vectorsInFlight; ++u) {
        const Vector x = backValue(loadVector(row + u * vectorDoubles), x1[u], x2[u], r.alpha,
                                   r.beta);
        x2[u] = x1[u];
        x1[u] = x;
        if (trendLayout == LaneLayout::lanesAdjacent && fromMemory) {
          prefetchAhead(values + u * vectorDoubles, -prefetchRows * trend.valueStride, 1);
          prefetchAhead(row + u * vectorDoubles, -prefetchRows * wRows.stride, 0);
        }
        storeLaneRow<trendLayout>(trend, values, u, x);
      }
    }
  }

  template <LaneLayout seriesLayout>
  static void solveLanesFrom(const BandRow* entries, RowFactor* factors, std::int32_t n,
                      LaneSeries<const double> series, double* buffer, LaneSeries<double> trend) {
    switch (trend.layout) {
      case LaneLayout::lanesAdjacent:
        return solveLanesIn<seriesLayout, LaneLayout::lanesAdjacent>(entries, factors, n,
                                                                     series, buffer, trend);
      case LaneLayout::valueRuns:
        return solveLanesIn<seriesLayout, LaneLayout::valueRuns>(entries, factors, n,
                                                                 series, buffer, trend);
      case LaneLayout::strided:
        return solveLanesIn<seriesLayout, LaneLayout::strided>(entries, factors, n, series,
                                                               buffer, trend);
    }
  }

  // Series and trend both lanes adjacent, w kept in the trend at every length: the buffer is
  // never touched.
  static void solveSideBySide(const BandRow* entries, RowFactor* factors, std::int32_t n,
                              LaneSeries<const double> series, double* buffer,
                              LaneSeries<double> trend) {
    solveLanesIn<LaneLayout::lanesAdjacent, LaneLayout::lanesAdjacent>(entries, factors, n, series,
                                                                       buffer, trend, true);
  }

  static void solveLanes(const BandRow* entries, RowFactor* factors, std::int32_t n,
                  LaneSeries<const double> series, double* buffer, LaneSeries<double> trend) {
    switch (series.layout) {
      case LaneLayout::lanesAdjacent:
        return solveLanesFrom<LaneLayout::lanesAdjacent>(entries, factors, n, series,
                                                         buffer, trend);
      case LaneLayout::valueRuns:
        return solveLanesFrom<LaneLayout::valueRuns>(entries, factors, n, series, buffer,
                                                     trend);
      case LaneLayout::strided:
        return solveLanesFrom<LaneLayout::strided>(entries, factors, n, series, buffer,
                                                   trend);
    }
  }
};

void lastValues(const RowFactor* factors, std::int32_t n, const double* series,
                double* last) {
  Vector w1[rollingVectors], w2[rollingVectors];
#pragma GCC unroll 16
  for (int u = 0; u < rollingVectors; ++u) {
    w1[u] = Vector{};
    w2[u] = Vector{};
  }
  for (std::int32_t j = 0; j < n; ++j) {
    const RowFactor r = factors[j];
#pragma GCC unroll 16
    for (int u = 0; u < rollingVectors; ++u) {
      const Vector w = forwardValue(loadVector(series + j + u * vectorDoubles), w1[u], w2[u], r.g,
                                    r.f2, r.z);
      w2[u] = w1[u];
      w1[u] = w;
    }
  }
#pragma GCC unroll 16
  for (int u = 0; u < rollingVectors; ++u) storeVector(last + u * vectorDoubles, w1[u]);
}

constexpr LaneKernel laneKernelNamed(const char* name) {
  return LaneKernel{name,
                    LaneGroup<solveVectors>::groupLanes,
                    rollingLanes,
                    &LaneGroup<solveVectors>::solveLanes,
                    &lastValues,
                    LaneGroup<longSeriesVectors>::groupLanes,
                    &LaneGroup<longSeriesVectors>::solveLanes,
                    sideBySideVectors == 0 ? 0 : vectorDoubles * sideBySideVectors,
                    sideBySideVectors == 0
                        ? nullptr
                        : &LaneGroup<sideBySideGroupVectors>::solveSideBySide};
}

}  // namespace
}  // namespace quillane

#endif  // QUILLANE_TREND_LANE_KERNEL_BODY_H
