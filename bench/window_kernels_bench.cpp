// The window kernels one by one (each one this processor runs), to show what the vectors in
// flight and the vector width buy: rolling bands about the window mean and about a centre
// (window 20, one pair) and the regression channel of degree 1 (window 30) with and without its
// sigma and a pair, on one series of 1e5 values. ns_per_sample is per value.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bands/rolling_bands.h"
#include "bands/window_kernels.h"
#include "bench_support.h"
#include "regression/rolling_channel.h"
#include "trend/lane_kernels.h"

namespace quillane::bench {
namespace {

constexpr std::int32_t valueCount = 100000;
const double factor = 2.0;

struct WindowedCall {
  std::vector<double> series = sampleSeries(valueCount), centre = sampleSeries(valueCount, 2);
  std::vector<double> line = series, slope = series, sigma = series, upper = series,
                      lower = series;
  WindowedOutputs all() { return {line.data(), slope.data(), sigma.data(), upper.data(), lower.data()}; }
};

void meanBands(benchmark::State& state, const WindowKernel& kernel) {
  WindowedCall call;
  for (auto _ : state) {
    rollingBands(valueCount, 1, 20, 1, &factor, call.series.data(), nullptr, call.all(), kernel);
    benchmark::ClobberMemory();
  }
  reportPerSample(state, valueCount, 0);
}

void centreBands(benchmark::State& state, const WindowKernel& kernel) {
  WindowedCall call;
  for (auto _ : state) {
    rollingBands(valueCount, 1, 20, 1, &factor, call.series.data(), call.centre.data(),
                 call.all(), kernel);
    benchmark::ClobberMemory();
  }
  reportPerSample(state, valueCount, valueCount * sizeof(double));
}

void channel(benchmark::State& state, const WindowKernel& kernel) {
  WindowedCall call;
  const bool withSigma = state.range(0) != 0;
  WindowedOutputs out = call.all();
  if (!withSigma) out = {out.line, out.slope, nullptr, nullptr, nullptr};
  for (auto _ : state) {
    rollingChannel(valueCount, 1, 30, 1, withSigma ? 1 : 0, &factor, call.series.data(), out,
                   kernel);
    benchmark::ClobberMemory();
  }
  reportPerSample(state, valueCount, 0);
}

const bool kernelsRegistered = [] {
  for (int i = 0; i < builtWindowKernelCount(); ++i) {
    if (!processorRuns(i)) continue;
    const WindowKernel* kernel = &builtWindowKernel(i);
    const std::string name = kernel->name;
    benchmark::RegisterBenchmark(("BM_MeanBandsKernel_" + name).c_str(),
                                 [kernel](benchmark::State& s) { meanBands(s, *kernel); });
    benchmark::RegisterBenchmark(("BM_CentreBandsKernel_" + name).c_str(),
                                 [kernel](benchmark::State& s) { centreBands(s, *kernel); });
    benchmark::RegisterBenchmark(("BM_ChannelKernel_" + name).c_str(),
                                 [kernel](benchmark::State& s) { channel(s, *kernel); })
        ->Arg(1)
        ->Arg(0);
  }
  return true;
}();

}  // namespace
}  // namespace quillane::bench
