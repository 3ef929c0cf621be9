// Shared pieces of the benchmarks: reproducible inputs, the per-sample counters, and the bytes
// of working storage a call obtains (counted by the replaced global allocation functions).
#ifndef QUILLANE_BENCH_BENCH_SUPPORT_H
#define QUILLANE_BENCH_BENCH_SUPPORT_H

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace quillane::bench {

// Bytes requested from the global allocation functions by this thread since the last reset.
std::size_t allocatedBytes();
void resetAllocatedBytes();

// The working storage of one call of `call`, in bytes.
template <class Call>
double workingStorageBytes(Call&& call) {
  resetAllocatedBytes();
  call();
  return static_cast<double>(allocatedBytes());
}

// A level, a slow drift (slope per sample), two cycles and noise: the kind of series the
// routines are made for. The harmonic benchmarks take it without drift, which would otherwise
// dominate the residual and settle the frequency iteration at once.
inline std::vector<double> sampleSeries(std::int64_t n, std::uint64_t seed = 1,
                                        double slope = 1e-3) {
  std::mt19937_64 engine(seed);
  std::normal_distribution<double> noise(0.0, 0.3);
  std::vector<double> values(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i);
    values[static_cast<std::size_t>(i)] =
        10.0 + slope * t + 2.0 * std::cos(0.05 * t) + 0.7 * std::sin(0.31 * t) + noise(engine);
  }
  return values;
}

// Reports nanoseconds per sample ("ns_per_sample", shown in seconds with an SI prefix: 3.2n is
// 3.2 ns) for `samples` samples handled per iteration, and the bytes of working storage.
inline void reportPerSample(benchmark::State& state, double samples, double storageBytes) {
  state.SetItemsProcessed(static_cast<std::int64_t>(samples) * state.iterations());
  state.counters["ns_per_sample"] = benchmark::Counter(
      samples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["storage_bytes"] = storageBytes;
}

}  // namespace quillane::bench

#endif  // QUILLANE_BENCH_BENCH_SUPPORT_H
