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
#include <atomic>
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

// The threads worth starting for `count` series in groups of `grain`: at least one, at most
// `workers` and the number of groups, one per valuesPerThread values of work.
inline std::int64_t worthwhileThreads(std::int64_t count, std::int64_t valuesPerSeries,
                                      int workers, std::int64_t grain) {
  const std::int64_t groups = (count + grain - 1) / grain;
  const std::int64_t worthwhile = count * valuesPerSeries / valuesPerThread;
  return std::max<std::int64_t>(1, std::min({std::int64_t{workers}, groups, worthwhile}));
}

// Joins every thread, then gives the first status other than QUILLANE_OK, in order.
inline int joinedStatus(std::vector<std::thread>& threads, const std::vector<int>& statuses) {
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

template <class Work>
int forEachSeriesRange(std::int64_t count, std::int64_t valuesPerSeries, int workers,
                       std::int64_t grain, Work&& work) {
  const std::int64_t groups = (count + grain - 1) / grain;
  const std::int64_t ranges = worthwhileThreads(count, valuesPerSeries, workers, grain);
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
  return joinedStatus(threads, statuses);
}

// Series [0, count) as groups of `grain` series (the last one shorter where grain does not
// divide count), handed out one at a time to the threads that ask: a thread that starts late
// or runs slow on a shared machine takes fewer groups instead of holding up the call. The
// groups are the same whatever the number of threads, and so is every result.
class SeriesGroups {
 public:
  SeriesGroups(std::int64_t count, std::int64_t grain) : count_(count), grain_(grain) {}

  // The next unclaimed group as [begin, end); false once every group is claimed or stopped.
  bool claim(std::int64_t& begin, std::int64_t& end) {
    if (stopped_.load(std::memory_order_relaxed)) return false;
    const std::int64_t group = next_.fetch_add(1, std::memory_order_relaxed);
    begin = group * grain_;
    if (begin >= count_) return false;
    end = std::min(count_, begin + grain_);
    return true;
  }

  // No group is handed out after this (a thread met a failure).
  void stop() { stopped_.store(true, std::memory_order_relaxed); }

 private:
  const std::int64_t count_;
  const std::int64_t grain_;
  std::atomic<std::int64_t> next_{0};
  std::atomic<bool> stopped_{false};
};

// Runs `worker(groups)` on as many threads as are worth starting (as forEachSeriesRange counts
// them, the calling thread one of them), each claiming groups of `groups` until none is left;
// `worker` returns a toolkit status. The first status other than QUILLANE_OK (in thread order)
// is returned, and a failure stops the handing out. A thread that cannot be started leaves its
// groups to the others.
template <class Worker>
int forEachClaimedGroup(std::int64_t count, std::int64_t valuesPerSeries, int workers,
                        std::int64_t grain, Worker&& worker) {
  const std::int64_t threadCount = worthwhileThreads(count, valuesPerSeries, workers, grain);
  SeriesGroups groups(count, grain);
  std::vector<int> statuses(static_cast<std::size_t>(threadCount), QUILLANE_OK);
  const auto run = [&](std::size_t t) {
    statuses[t] = worker(groups);
    if (statuses[t] != QUILLANE_OK) groups.stop();
  };
  std::vector<std::thread> threads;
  for (std::size_t t = 1; t < statuses.size(); ++t) {
    try {
      threads.emplace_back(run, t);
    } catch (const std::system_error&) {
      break;
    }
  }
  run(0);
  return joinedStatus(threads, statuses);
}

}  // namespace quillane::python

#endif  // QUILLANE_PYTHON_SERIES_THREADS_H
