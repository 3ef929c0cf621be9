// Scaling across threads: every thread filters rolling windows of its own series with one
// coefficient block shared by all, as a host would. Throughput is items (window values
// filtered) per second summed over the threads; at all cores it should stay near cores times
// the single-thread figure, since the calls share nothing but the read-only block and the heap.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "quillane.h"

namespace quillane::bench {
namespace {

std::vector<double> sharedBlock() {
  std::vector<double> block(7, 0.0);
  prepareHPFDLL(40, block.data());
  return block;
}
const std::vector<double> theBlock = sharedBlock();

void BM_RollingWindowThreads(benchmark::State& state) {
  const auto window = static_cast<std::int32_t>(state.range(0));
  const std::int32_t length = 20000;
  const std::vector<double> series = sampleSeries(length, 100 + static_cast<std::uint64_t>(state.thread_index()));
  std::vector<double> trend(static_cast<std::size_t>(window));
  const std::int32_t steps = length - window + 1;
  for (auto _ : state) {
    for (std::int32_t first = 0; first < steps; ++first) {
      HPFDLLnoLambda(0, window, first, theBlock.data(), series.data(), trend.data());
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * steps * static_cast<std::int64_t>(window));
}

void threadCounts(benchmark::internal::Benchmark* b) {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  b->Arg(100)->Arg(1000);
  for (int threads = 1; threads < cores; threads *= 2) b->Threads(threads);
  b->Threads(cores);
  b->UseRealTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_RollingWindowThreads)->Apply(threadCounts);

}  // namespace
}  // namespace quillane::bench
