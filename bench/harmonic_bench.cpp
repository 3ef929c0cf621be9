// The harmonic model: calculateQuillaneDll over sizes and harmonic counts with the passes its
// frequency iterations run, the frequency iteration alone per pass, the straight transcription,
// and the floor of a pass: the bare second-order recurrence of the filter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bench_support.h"
#include "harmonic/estimate_frequency.h"
#include "harmonic/fourier_transform.h"
#include "harmonic/harmonic_model.h"
#include "harmonic/harmonic_work.h"
#include "quillane.h"
#include "quillane_toolkit.h"
#include "reference/reference_routines.h"

namespace quillane::bench {
namespace {

constexpr double benchTolerance = 1e-6;

// Two cycles in noise, without the drift of sampleSeries (a drift dominates the residual and
// the iteration settles at once, at a meaningless frequency).
std::vector<double> harmonicSeries(std::int32_t n) {
  std::mt19937_64 engine(7);
  std::normal_distribution<double> noise(0.0, 0.3);
  std::vector<double> values(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    values[static_cast<std::size_t>(i)] = 5.0 + 2.0 * std::cos(0.3 * i) + 0.8 * std::sin(1.3 * i) + noise(engine);
  }
  return values;
}

std::int64_t totalPasses(const std::vector<double>& series, std::int32_t harmonics) {
  std::vector<double> model(series.size());
  std::vector<HarmonicTrace> traces(static_cast<std::size_t>(harmonics));
  buildHarmonicModel(static_cast<std::int32_t>(series.size()), harmonics, benchTolerance,
                     series.data(), model.data(), traces.data());
  std::int64_t total = 0;
  for (const HarmonicTrace& trace : traces) total += trace.check.passes + trace.check.restartPasses;
  return total;
}

template <bool Transcription>
void harmonicModel(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const auto harmonics = static_cast<std::int32_t>(state.range(1));
  const std::vector<double> series = harmonicSeries(n);
  std::vector<double> model(series.size());
  for (auto _ : state) {
    if (Transcription) {
      reference::calculateQuillane(n, harmonics, benchTolerance, series.data(), model.data());
    } else {
      calculateQuillaneDll(n, harmonics, benchTolerance, series.data(), model.data());
    }
    benchmark::ClobberMemory();
  }
  const std::int64_t passes = totalPasses(series, harmonics);
  reportPerSample(state, n, workingStorageBytes([&] {
                    calculateQuillaneDll(n, harmonics, benchTolerance, series.data(),
                                         model.data());
                  }));
  state.counters["passes_per_harmonic"] = static_cast<double>(passes) / harmonics;
  state.counters["ns_per_sample_pass"] =
      benchmark::Counter(static_cast<double>(passes) * n,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_calculateQuillaneDll(benchmark::State& state) { harmonicModel<false>(state); }
void BM_calculateQuillaneTranscription(benchmark::State& state) { harmonicModel<true>(state); }

void harmonicSizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t harmonics : {1, 4, 8}) {
    for (std::int64_t n = 256; n <= 65536; n *= 4) b->Args({n, harmonics});
  }
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_calculateQuillaneDll)->Apply(harmonicSizes);
BENCHMARK(BM_calculateQuillaneTranscription)->Apply(harmonicSizes);

// The cost of the frequency cross-check: one harmonic built with the check on and off.
// Case 0, "settled": the sinusoid 3 + 2 cos(0.3 k) + sin(0.3 k) at tolerance 1e-12, which the
// iteration from omega 0 finds (the check adds one sum to the fit and nothing else). Case 1, "restarted":
// 3 cos(2 pi k / 20) + 5 at tolerance 1e-6, whose iteration stops after one pass and which the
// check restarts at the periodogram peak (the transform of the grid, the restarted iteration
// and its fit). Compare On with Off of the same run.
std::vector<double> crossCheckSeries(std::int32_t n, std::int64_t kind) {
  std::vector<double> values(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    values[static_cast<std::size_t>(i)] =
        kind == 0 ? (3.0 + 2.0 * std::cos(0.3 * i)) + std::sin(0.3 * i)
                  : 3.0 * std::cos(2.0 * 3.141592653589793 * i / 20.0) + 5.0;
  }
  return values;
}

template <bool Checked>
void crossCheckCost(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::vector<double> series = crossCheckSeries(n, state.range(1));
  std::vector<double> model(series.size());
  std::vector<HarmonicTrace> trace(1);
  const double tolerance = state.range(1) == 0 ? 1e-12 : benchTolerance;
  CrossCheckRule rule;
  rule.enabled = Checked;
  for (auto _ : state) {
    buildHarmonicModel(n, 1, tolerance, series.data(), model.data(), trace.data(), rule);
    benchmark::ClobberMemory();
  }
  state.counters["passes"] = trace[0].check.passes;
  state.counters["restart_passes"] = trace[0].check.restartPasses;
}

void BM_CrossCheckOff(benchmark::State& state) { crossCheckCost<false>(state); }
void BM_CrossCheckOn(benchmark::State& state) { crossCheckCost<true>(state); }

void crossCheckSizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t kind : {0, 1}) {
    for (std::int64_t n = 4096; n <= 65536; n *= 4) b->Args({n, kind});
  }
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_CrossCheckOff)->Apply(crossCheckSizes);
BENCHMARK(BM_CrossCheckOn)->Apply(crossCheckSizes);

// The refined fit's cost against the iteration it starts from: quillane_harmonic_fit with one
// harmonic, method iteration or ml, on cos(0.7 k - 0.3) plus noise of 0.1 (17 dB), the case of
// the cost target (ml at most 1.5x the iteration from N = 512 on). Compare the pair of one run.
template <std::int32_t Method>
void harmonicFitCost(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  std::mt19937_64 engine(2026);
  std::normal_distribution<double> noise(0.0, 0.1);
  std::vector<double> series(static_cast<std::size_t>(n));
  for (std::int32_t k = 0; k < n; ++k) {
    series[static_cast<std::size_t>(k)] = std::cos(0.7 * k - 0.3) + noise(engine);
  }
  std::vector<double> model(series.size());
  double mean = 0.0;
  quillane_harmonic_component component{};
  for (auto _ : state) {
    const int status = quillane_harmonic_fit(n, 1, benchTolerance, Method, series.data(),
                                             model.data(), &mean, &component);
    benchmark::DoNotOptimize(status);
    benchmark::ClobberMemory();
  }
  reportPerSample(state, n, workingStorageBytes([&] {
                    quillane_harmonic_fit(n, 1, benchTolerance, Method, series.data(),
                                          model.data(), &mean, &component);
                  }));
  state.counters["passes"] = component.passes + component.restartPasses;
}

void BM_HarmonicFitIteration(benchmark::State& state) {
  harmonicFitCost<QUILLANE_HARMONIC_ITERATION>(state);
}
void BM_HarmonicFitMl(benchmark::State& state) { harmonicFitCost<QUILLANE_HARMONIC_ML>(state); }

// On a shared machine the least of the repetitions (--benchmark_repetitions) is the figure
// least disturbed by other work.
void harmonicFitSizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : {512, 2048, 8192}) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
  b->ComputeStatistics("min", [](const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
  });
}
BENCHMARK(BM_HarmonicFitIteration)->Apply(harmonicFitSizes);
BENCHMARK(BM_HarmonicFitMl)->Apply(harmonicFitSizes);

// The frequency iteration of the first harmonic alone (the model at the series mean), per pass.
void BM_FrequencyIteration(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::vector<double> series = harmonicSeries(n);
  double sum = 0.0;
  for (double v : series) sum = sum + v;
  std::vector<double> model(series.size(), sum / n);
  std::vector<double> scratch(series.size());
  double cells[4] = {};
  const HarmonicWork work{n,         1.0 / n,   benchTolerance, 1,           &cells[0],
                          &cells[1], &cells[2], &cells[3],      scratch.data(), series.data(),
                          model.data()};
  const FrequencyIteration iteration = iterateFrequency(work);
  for (auto _ : state) {
    benchmark::DoNotOptimize(iterateFrequency(work));
    benchmark::ClobberMemory();
  }
  reportPerSample(state, static_cast<double>(n) * iteration.passes, 0.0);
  state.counters["passes"] = iteration.passes;
}
BENCHMARK(BM_FrequencyIteration)->RangeMultiplier(4)->Range(256, 65536)->Arg(100000);

// Floor of one pass: u_j = (e + alpha u_{j-1}) - u_{j-2}, one product, one addition and one
// subtraction on the loop-carried chain, nothing loaded or stored. alpha = 2 cos(0.3) keeps the
// recurrence bounded.
double recurrenceChain(std::int32_t n, double alpha, double e) {
  double older = 0.0, old = e;
  for (std::int32_t j = 2; j < n; ++j) {
    const double current = (e + alpha * old) - older;
    older = old;
    old = current;
  }
  return old;
}

void BM_FrequencyFloor(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  double alpha = 1.910672978251212, e = 0.25;
  for (auto _ : state) {
    benchmark::DoNotOptimize(alpha);
    benchmark::DoNotOptimize(e);
    benchmark::DoNotOptimize(recurrenceChain(n, alpha, e));
  }
  reportPerSample(state, n, 0.0);
}
BENCHMARK(BM_FrequencyFloor)->RangeMultiplier(4)->Range(256, 65536)->Arg(100000);

// The periodogram's transform of `count` complex values (a 1e5-sample model's grid is 2^18
// doubles, 2^17 values): the library's, its twiddles from a table per stage, against the
// recurrence run afresh along every block. ns_per_sample is per complex value.
template <bool Transcription>
void transform(benchmark::State& state) {
  const std::int64_t count = state.range(0);
  const std::vector<double> input = harmonicSeries(static_cast<std::int32_t>(2 * count));
  std::vector<double> z(input.size());
  for (auto _ : state) {
    z = input;
    if constexpr (Transcription) {
      reference::transformComplex(z.data(), count);
    } else {
      transformComplex(z.data(), count);
    }
    benchmark::ClobberMemory();
  }
  reportPerSample(state, static_cast<double>(count), 0.0);
}

void BM_Transform(benchmark::State& state) { transform<false>(state); }
void BM_TransformRecurrence(benchmark::State& state) { transform<true>(state); }
BENCHMARK(BM_Transform)->RangeMultiplier(8)->Range(1 << 8, 1 << 17);
BENCHMARK(BM_TransformRecurrence)->RangeMultiplier(8)->Range(1 << 8, 1 << 17);

}  // namespace
}  // namespace quillane::bench
