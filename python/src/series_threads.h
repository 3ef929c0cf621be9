// Series [0, count) split into contiguous ranges, one per worker thread, each range handed to
// `work(begin, end)`, which returns a toolkit status. The calling thread takes the first range
// itself. Ranges are whole multiples of `grain` series (the SIMD lane groups of the many-series
// path), so the split changes which thread computes a series, never how: every result is the
// same to the bit for any number of workers.
//
// A thread is worth starting only for at least valuesPerThread values of work (below that its
// start costs more than it saves), so small panels run on fewer threads than asked for.
//
// The first status other than QUILLANE_OK (in range order) is returned; a worker thread that
// cannot be started leaves its range to the calling thread.
#ifndef QUILLANE_PYTHON_SERIES_THREADS_H
#define QUILLANE_PYTHON_SERIES_THREADS_H

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

#include "quillane_toolkit.h"

namespace quillane::python {

constexpr std::int64_t valuesPerThread = std::int64_t{1} << 17;

// Series the many-series kernel of this processor sweeps together: ranges of whole groups keep
// every SIMD lane of every thread busy.
inline std::int64_t laneGroup() {
  std::int32_t lanes = 1;
  return quillane_trend_lanes(&lanes) == QUILLANE_OK && lanes > 0 ? lanes : 1;
}

// The Python layer counts the workers (at least one, at most 4096); a stray count is clamped.
inline int checkedWorkers(std::int64_t workers) {
  return static_cast<int>(std::clamp<std::int64_t>(workers, 1, 4096));
}

template <class Work>
int forEachSeriesRange(std::int64_t count, std::int64_t valuesPerSeries, int workers,
                       std::int64_t grain, Work&& work) {
  const std::int64_t groups = (count + grain - 1) / grain;
  const std::int64_t worthwhile = count * valuesPerSeries / valuesPerThread;
  const std::int64_t ranges =
      std::max<std::int64_t>(1, std::min({std::int64_t{workers}, groups, worthwhile}));
  const std::int64_t groupsPerRange = (groups + ranges - 1) / std::max<std::int64_t>(1, ranges);
  std::vector<std::int64_t> bounds;
  for (std::int64_t r = 0; r <= ranges; ++r) {
    bounds.push_back(std::min(count, r * groupsPerRange * grain));
  }
  std::vector<int> statuses(static_cast<std::size_t>(ranges), QUILLANE_OK);
  std::vector<std::thread> threads;
  std::vector<std::int64_t> leftOver;
  for (std::int64_t r = 1; r < ranges; ++r) {
    try {
      threads.emplace_back([&, r] {
        statuses[static_cast<std::size_t>(r)] =
            work(bounds[static_cast<std::size_t>(r)], bounds[static_cast<std::size_t>(r) + 1]);
      });
    } catch (const std::system_error&) {
      leftOver.push_back(r);
    }
  }
  statuses[0] = work(bounds[0], bounds[1]);
  for (const std::int64_t r : leftOver) {
    statuses[static_cast<std::size_t>(r)] =
        work(bounds[static_cast<std::size_t>(r)], bounds[static_cast<std::size_t>(r) + 1]);
  }
  for (auto& thread : threads) {
    thread.join();
  }
  for (const int status : statuses) {
    if (status != QUILLANE_OK) {
      return status;
    }
  }
  return QUILLANE_OK;
}

}  // namespace quillane::python

#endif  // QUILLANE_PYTHON_SERIES_THREADS_H
