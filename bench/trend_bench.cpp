// The trend filter: HPFDLL and HPFDLLnoLambda over growing sizes, HPFDLLnoLambda as a rolling
// window, the straight transcription for comparison, and the floor of the solve: the bare
// dependency chains of its forward sweep and back substitution, the same operations on
// registers only.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_support.h"
#include "quillane.h"
#include "reference/reference_routines.h"
#include "trend/pentadiagonal_steps.h"

namespace quillane::bench {
namespace {

constexpr std::int32_t benchPeriod = 40;

std::vector<double> preparedBlock() {
  std::vector<double> block(7, 0.0);
  prepareHPFDLL(benchPeriod, block.data());
  return block;
}

void BM_HPFDLL(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::vector<double> series = sampleSeries(n);
  std::vector<double> trend(series.size());
  for (auto _ : state) {
    HPFDLL(benchPeriod, n, series.data(), trend.data());
    benchmark::ClobberMemory();
  }
  reportPerSample(state, n, workingStorageBytes([&] {
                    HPFDLL(benchPeriod, n, series.data(), trend.data());
                  }));
}
BENCHMARK(BM_HPFDLL)->RangeMultiplier(10)->Range(100, 10000000);

void BM_HPFDLLnoLambda(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::vector<double> block = preparedBlock();
  const std::vector<double> series = sampleSeries(n);
  std::vector<double> trend(series.size());
  for (auto _ : state) {
    HPFDLLnoLambda(0, n, 0, block.data(), series.data(), trend.data());
    benchmark::ClobberMemory();
  }
  reportPerSample(state, n, workingStorageBytes([&] {
                    HPFDLLnoLambda(0, n, 0, block.data(), series.data(), trend.data());
                  }));
}
BENCHMARK(BM_HPFDLLnoLambda)->RangeMultiplier(10)->Range(100, 10000000);

// The straight transcription: bands assembled in a separate pass, then swept.
void BM_SolveHPFTranscription(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::vector<double> block = preparedBlock();
  const std::vector<double> series = sampleSeries(n);
  std::vector<double> trend(series.size());
  for (auto _ : state) {
    reference::solveHPF(block.data(), n, series.data(), trend.data());
    benchmark::ClobberMemory();
  }
  reportPerSample(state, n, 3.0 * 8.0 * n);
}
BENCHMARK(BM_SolveHPFTranscription)->RangeMultiplier(10)->Range(100, 10000000);

// A window of `window` values sliding one step at a time over a series of 10^5, one call per
// step with one prepared block; ns_per_sample is per window value filtered.
void BM_HPFDLLnoLambdaRolling(benchmark::State& state) {
  const auto window = static_cast<std::int32_t>(state.range(0));
  const std::int32_t length = 100000;
  const std::vector<double> block = preparedBlock();
  const std::vector<double> series = sampleSeries(length);
  std::vector<double> trend(static_cast<std::size_t>(window));
  const std::int32_t steps = length - window + 1;
  for (auto _ : state) {
    for (std::int32_t first = 0; first < steps; ++first) {
      HPFDLLnoLambda(0, window, first, block.data(), series.data(), trend.data());
      benchmark::ClobberMemory();
    }
  }
  reportPerSample(state, static_cast<double>(steps) * window, workingStorageBytes([&] {
                    HPFDLLnoLambda(0, window, 0, block.data(), series.data(), trend.data());
                  }));
  state.counters["ns_per_call"] = benchmark::Counter(
      steps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HPFDLLnoLambdaRolling)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Floor of the forward sweep: n rows of the same arithmetic on constant matrix entries and a
// constant right-hand side, nothing loaded or stored. Its loop-carried chain per row is the
// product g alpha1, two subtractions to the pivot z, and the division alpha = (...) / z.
double forwardChain(std::int32_t n, double d, double e, double f, double y) {
  ForwardSweep sweep;
  double alpha = 0.0, beta = 0.0, w = 0.0;
  for (std::int32_t j = 0; j < n; ++j) {
    sweep.row(d, e, f, y, alpha, beta, w);
  }
  return alpha + beta + w;
}

// Floor of the back substitution: one product and two subtractions per row on the chain.
double backwardChain(std::int32_t n, double w, double alpha, double beta) {
  double x1 = w, x2 = 0.0;
  for (std::int32_t i = n - 2; i >= 0; --i) {
    backSubstitutionStep(w, alpha, beta, x1, x2);
  }
  return x1 + x2;
}

struct ChainInputs {
  double d = 1.0 + 6.0 * 1649.3, e = -4.0 * 1649.3, f = 1649.3, y = 10.0;
  double w = 10.0, alpha = -1.9, beta = 0.92;
};

void BM_TrendFloorForward(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  ChainInputs in;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    benchmark::DoNotOptimize(forwardChain(n, in.d, in.e, in.f, in.y));
  }
  reportPerSample(state, n, 0.0);
}

void BM_TrendFloorBackward(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  ChainInputs in;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    benchmark::DoNotOptimize(backwardChain(n, in.w, in.alpha, in.beta));
  }
  reportPerSample(state, n, 0.0);
}

// The whole solve's floor: the forward chain and then the backward chain, which cannot start
// before the forward sweep has produced its last row.
void BM_TrendFloor(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  ChainInputs in;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    benchmark::DoNotOptimize(forwardChain(n, in.d, in.e, in.f, in.y));
    benchmark::DoNotOptimize(backwardChain(n, in.w, in.alpha, in.beta));
  }
  reportPerSample(state, n, 0.0);
}
BENCHMARK(BM_TrendFloorForward)->RangeMultiplier(10)->Range(100, 100000);
BENCHMARK(BM_TrendFloorBackward)->RangeMultiplier(10)->Range(100, 100000);
BENCHMARK(BM_TrendFloor)->RangeMultiplier(10)->Range(100, 10000000);

}  // namespace
}  // namespace quillane::bench
