// The toolkit's many-series and rolling trends against the loops of exports they replace, on one
// core: K = 64 series of n values (column after column) through quillane_hp_trend_many's routine
// and through one HPFDLL per series; the rolling last values of a series through its routine and
// through one HPFDLLnoLambda per window. ns_per_sample is per value of every series (or per
// value of every window), so the ratio of two rows with the same arguments is the speed-up.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "quillane.h"
#include "trend/hpf_coefficients.h"
#include "trend/lane_kernels.h"
#include "trend/many_trends.h"

namespace quillane::bench {
namespace {

constexpr std::int32_t benchPeriod = 40;
constexpr std::int32_t seriesCount = 64;

std::vector<double> preparedBlock() {
  std::vector<double> block(7, 0.0);
  prepareHPFDLL(benchPeriod, block.data());
  return block;
}

std::vector<double> table(std::int32_t n) {
  std::vector<double> values;
  for (std::int32_t k = 0; k < seriesCount; ++k) {
    const std::vector<double> column = sampleSeries(n, static_cast<std::uint64_t>(k) + 1);
    values.insert(values.end(), column.begin(), column.end());
  }
  return values;
}

void BM_ManySeriesHPFDLLLoop(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::vector<double> series = table(n);
  std::vector<double> trend(series.size());
  for (auto _ : state) {
    for (std::int32_t k = 0; k < seriesCount; ++k) {
      HPFDLL(benchPeriod, n, series.data() + k * n, trend.data() + k * n);
    }
    benchmark::ClobberMemory();
  }
  reportPerSample(state, static_cast<double>(n) * seriesCount, 0.0);
}
BENCHMARK(BM_ManySeriesHPFDLLLoop)->Arg(200)->Arg(2000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The memory floor of a many-series call: the table read once and a table of its size written
// (16 bytes a value), as one copy.
void BM_ManySeriesCopyFloor(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::vector<double> series = table(n);
  std::vector<double> trend(series.size());
  for (auto _ : state) {
    std::memcpy(trend.data(), series.data(), series.size() * sizeof(double));
    benchmark::ClobberMemory();
  }
  reportPerSample(state, static_cast<double>(n) * seriesCount, 0.0);
}
BENCHMARK(BM_ManySeriesCopyFloor)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Argument 1: 0 both tables stored series after series (each series' values one after
// another), 1 both stored row by row (the series side by side); 2 the series one after another
// and the trends side by side, 3 the reverse (to see what moving each way costs).
template <class Value>
StridedSeries<Value> tableLayout(Value* values, std::int32_t n, bool sideBySide) {
  return sideBySide ? StridedSeries<Value>{values, 1, seriesCount}
                    : StridedSeries<Value>{values, n, 1};
}

void manySeries(benchmark::State& state, const LaneKernel& kernel) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::int64_t layout = state.range(1);
  const std::vector<double> block = preparedBlock();
  const std::vector<double> series = table(n);
  std::vector<double> trend(series.size());
  const auto call = [&] {
    solveHPFMany(kernel, block.data(), n, seriesCount,
                 tableLayout(series.data(), n, layout == 1 || layout == 3),
                 tableLayout(trend.data(), n, layout == 1 || layout == 2));
  };
  for (auto _ : state) {
    call();
    benchmark::ClobberMemory();
  }
  reportPerSample(state, static_cast<double>(n) * seriesCount, workingStorageBytes(call));
}

void BM_ManySeriesToolkit(benchmark::State& state) { manySeries(state, laneKernel()); }
BENCHMARK(BM_ManySeriesToolkit)
    ->Args({200, 0})
    ->Args({2000, 0})
    ->Args({200, 1})
    ->Args({2000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);

constexpr std::int32_t rollingLength = 20000;

void BM_RollingHPFDLLnoLambdaLoop(benchmark::State& state) {
  const auto window = static_cast<std::int32_t>(state.range(0));
  const std::vector<double> block = preparedBlock();
  const std::vector<double> series = sampleSeries(rollingLength);
  std::vector<double> trend(static_cast<std::size_t>(window));
  std::vector<double> last(series.size());
  const std::int32_t windows = rollingLength - window + 1;
  for (auto _ : state) {
    for (std::int32_t first = 0; first < windows; ++first) {
      HPFDLLnoLambda(0, window, first, block.data(), series.data(), trend.data());
      last[static_cast<std::size_t>(first + window - 1)] = trend.back();
    }
    benchmark::ClobberMemory();
  }
  reportPerSample(state, static_cast<double>(windows) * window, 0.0);
}
BENCHMARK(BM_RollingHPFDLLnoLambdaLoop)->Arg(250)->Unit(benchmark::kMillisecond);

void rolling(benchmark::State& state, const LaneKernel& kernel) {
  const auto window = static_cast<std::int32_t>(state.range(0));
  const std::vector<double> block = preparedBlock();
  const std::vector<double> series = sampleSeries(rollingLength);
  std::vector<double> last(series.size());
  const std::int32_t windows = rollingLength - window + 1;
  const auto call = [&] {
    rollingTrendLastValues(kernel, block.data(), rollingLength, window, series.data(),
                           last.data());
  };
  for (auto _ : state) {
    call();
    benchmark::ClobberMemory();
  }
  reportPerSample(state, static_cast<double>(windows) * window, workingStorageBytes(call));
}

void BM_RollingToolkit(benchmark::State& state) { rolling(state, laneKernel()); }

// Every window's whole trend: windows of 100 values of a series of 2000, stored window after
// window (as quillane_hp_trend_windows does).
constexpr std::int32_t windowsLength = 2000, windowsWindow = 100;

void windows(benchmark::State& state, const LaneKernel& kernel) {
  const std::vector<double> block = preparedBlock();
  const std::vector<double> series = sampleSeries(windowsLength);
  const std::int32_t count = windowsLength - windowsWindow + 1;
  std::vector<double> trends(static_cast<std::size_t>(count) * windowsWindow);
  const auto call = [&] {
    windowTrends(kernel, block.data(), windowsLength, windowsWindow, series.data(),
                 trends.data(), windowsWindow);
  };
  for (auto _ : state) {
    call();
    benchmark::ClobberMemory();
  }
  reportPerSample(state, static_cast<double>(count) * windowsWindow, workingStorageBytes(call));
}
BENCHMARK(BM_RollingToolkit)->Arg(250)->Unit(benchmark::kMillisecond);

// Each kernel the processor runs, to show what the vector width buys.
const bool kernelsRegistered = [] {
  const LaneKernel* kernels[kernelCapacity];
  const int count = runnableLaneKernels(kernels);
  for (int i = 0; i < count; ++i) {
    const LaneKernel* kernel = kernels[i];
    benchmark::RegisterBenchmark(("BM_ManySeriesKernel_" + std::string(kernel->name)).c_str(),
                                 [kernel](benchmark::State& s) { manySeries(s, *kernel); })
        ->Args({200, 0})
        ->Args({2000, 0})
        ->Args({200, 1})
        ->Args({2000, 1})
        ->Args({200, 2})
        ->Args({2000, 2})
        ->Args({200, 3})
        ->Args({2000, 3})
        ->Args({100000, 0})
        ->Args({100000, 1});
    benchmark::RegisterBenchmark(("BM_RollingKernel_" + std::string(kernel->name)).c_str(),
                                 [kernel](benchmark::State& s) { rolling(s, *kernel); })
        ->Arg(250)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_WindowsKernel_" + std::string(kernel->name)).c_str(),
                                 [kernel](benchmark::State& s) { windows(s, *kernel); });
  }
  return true;
}();

}  // namespace
}  // namespace quillane::bench
