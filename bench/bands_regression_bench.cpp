// Deviation bands over growing sizes, and the polynomial regression at every degree over
// growing spans (with the straight transcription for comparison).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_support.h"
#include "quillane.h"
#include "reference/reference_routines.h"

namespace quillane::bench {
namespace {

void BM_sigmaBands(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  // Both calls draw the same level, drift and cycles, so the two inputs differ only in their
  // noise, which the seeds 1 and 2 set.
  const std::vector<double> series = sampleSeries(n, 1), centre = sampleSeries(n, 2);
  std::vector<double> u1(series.size()), l1(series.size()), u2(series.size()), l2(series.size());
  for (auto _ : state) {
    sigmaBands(n, 1.0, 2.0, series.data(), centre.data(), u1.data(), l1.data(), u2.data(),
               l2.data());
    // Makes the compiler treat the output arrays as read, so the writes of each pass cannot be
    // dropped as dead stores.
    benchmark::ClobberMemory();
  }
  // One further call after the timed loop counts the storage, so the counter reset stays out of
  // the timing. The output vectors already exist by then and add nothing to the count.
  reportPerSample(state, n, workingStorageBytes([&] {
                    sigmaBands(n, 1.0, 2.0, series.data(), centre.data(), u1.data(), l1.data(),
                               u2.data(), l2.data());
                  }));
}
BENCHMARK(BM_sigmaBands)->RangeMultiplier(10)->Range(100, 10000000);

void BM_sigma3Bands(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const std::vector<double> series = sampleSeries(n, 1), centre = sampleSeries(n, 2);
  // Six separate outputs, allocated before the loop so that their cost is not timed.
  std::vector<std::vector<double>> out(6, std::vector<double>(series.size()));
  for (auto _ : state) {
    sigma3Bands(n, 1.0, 2.0, 3.0, series.data(), centre.data(), out[0].data(), out[1].data(),
                out[2].data(), out[3].data(), out[4].data(), out[5].data());
    benchmark::ClobberMemory();
  }
  reportPerSample(state, n, workingStorageBytes([&] {
                    sigma3Bands(n, 1.0, 2.0, 3.0, series.data(), centre.data(), out[0].data(),
                                out[1].data(), out[2].data(), out[3].data(), out[4].data(),
                                out[5].data());
                  }));
}
BENCHMARK(BM_sigma3Bands)->RangeMultiplier(10)->Range(100, 10000000);

template <bool Transcription>
void regression(benchmark::State& state) {
  const auto span = static_cast<std::int32_t>(state.range(0));
  const auto degree = static_cast<std::int32_t>(state.range(1));
  // A span of 10 takes 11 samples, both ends included, which is why the report below divides by
  // span + 1.
  const std::vector<double> series = sampleSeries(span + 1);
  std::vector<double> fitted(series.size());
  for (auto _ : state) {
    // The condition is a template constant, so each instantiation times one routine with no choice
    // left to make at run time.
    if (Transcription) {
      reference::polynomialRegression(span, 0, degree, series.data(), fitted.data());
    } else {
      iRegrV1(span, 0, degree, series.data(), fitted.data());
    }
    benchmark::ClobberMemory();
  }
  reportPerSample(state, span + 1.0, workingStorageBytes([&] {
                    iRegrV1(span, 0, degree, series.data(), fitted.data());
                  }));
}
void BM_iRegrV1(benchmark::State& state) { regression<false>(state); }
void BM_iRegrTranscription(benchmark::State& state) { regression<true>(state); }

// Nine degrees by five spans (10 to 100000) give 45 runs. The order {span, degree} must match
// range(0) and range(1) in regression.
void regressionGrid(benchmark::internal::Benchmark* b) {
  for (std::int64_t degree = 0; degree <= 8; ++degree) {
    for (std::int64_t span = 10; span <= 100000; span *= 10) b->Args({span, degree});
  }
}
BENCHMARK(BM_iRegrV1)->Apply(regressionGrid);
BENCHMARK(BM_iRegrTranscription)->Apply(regressionGrid);

}  // namespace
}  // namespace quillane::bench
