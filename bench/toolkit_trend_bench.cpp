// The toolkit's one-sided and weighted trends, for comparison with BM_HPFDLL of the same length
// in the same run: the one-sided trend (every prefix's last value), unweighted and with
// weights, and the weighted trend with unit weights and with a tenth of the values missing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_support.h"
#include "quillane.h"
#include "quillane_toolkit.h"

namespace quillane::bench {
namespace {

constexpr std::int32_t benchPeriod = 40;

std::vector<double> block() {
  std::vector<double> b(QUILLANE_HP_BLOCK_SIZE, 0.0);
  prepareHPFDLL(benchPeriod, b.data());
  return b;
}

// Kind 0: every weight 1. Kind 1: every tenth value missing (weight 0), the rest 1 or 2.
std::vector<double> weightsOfKind(std::int64_t kind, std::int32_t n) {
  std::vector<double> w(static_cast<std::size_t>(n), 1.0);
  for (std::int32_t i = 0; kind == 1 && i < n; ++i) {
    w[static_cast<std::size_t>(i)] = i % 10 == 3 ? 0.0 : 1.0 + (i % 2);
  }
  return w;
}

void BM_OneSidedTrend(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::vector<double> b = block();
  const std::vector<double> series = sampleSeries(n);
  std::vector<double> trend(series.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(quillane_hp_trend_one_sided(b.data(), n, series.data(), trend.data()));
    benchmark::ClobberMemory();
  }
  reportPerSample(state, n, workingStorageBytes([&] {
                    quillane_hp_trend_one_sided(b.data(), n, series.data(), trend.data());
                  }));
}
BENCHMARK(BM_OneSidedTrend)->Arg(1000)->Arg(100000)->Arg(1000000);

// Arguments: n, weight kind.
template <int (*Function)(const double*, std::int32_t, const double*, const double*, double*)>
void weightedBenchmark(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::vector<double> b = block();
  const std::vector<double> series = sampleSeries(n);
  const std::vector<double> weights = weightsOfKind(state.range(1), n);
  std::vector<double> trend(series.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(Function(b.data(), n, series.data(), weights.data(), trend.data()));
    benchmark::ClobberMemory();
  }
  reportPerSample(state, n, workingStorageBytes([&] {
                    Function(b.data(), n, series.data(), weights.data(), trend.data());
                  }));
}

void BM_WeightedTrend(benchmark::State& state) {
  weightedBenchmark<quillane_hp_trend_weighted>(state);
}
void BM_OneSidedWeightedTrend(benchmark::State& state) {
  weightedBenchmark<quillane_hp_trend_one_sided_weighted>(state);
}
BENCHMARK(BM_WeightedTrend)->ArgsProduct({{1000, 100000, 1000000}, {0, 1}});
BENCHMARK(BM_OneSidedWeightedTrend)->ArgsProduct({{1000, 100000, 1000000}, {1}});

}  // namespace
}  // namespace quillane::bench
