// Many threads calling all seven routines at once, on arrays of their own and sharing one
// read-only coefficient block, get exactly the results of the same calls made one at a time.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "frame/routine_workload.h"
#include "quillane.h"

namespace {

constexpr int threadCount = 16;
constexpr int roundsPerThread = 40;

const quillane::testing::Routines linked = {&prepareHPFDLL, &HPFDLL,     &HPFDLLnoLambda,
                                            &calculateQuillaneDll,       &sigmaBands,
                                            &sigma3Bands,   &iRegrV1};

TEST(Concurrency, ThreadsMatchTheSequentialResultsBitForBit) {
  double sharedBlock[7] = {};
  prepareHPFDLL(20, sharedBlock);
  const std::vector<double> blockBefore(sharedBlock, sharedBlock + 7);

  std::vector<std::vector<std::uint64_t>> sequential;
  for (int t = 0; t < threadCount; ++t) {
    sequential.push_back(quillane::testing::runWorkload(linked, t, sharedBlock));
  }

  std::atomic<int> waiting{threadCount};
  std::vector<int> mismatches(threadCount, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < threadCount; ++t) {
    threads.emplace_back([&, t] {
      // Start together, so that the calls really overlap.
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      for (int round = 0; round < roundsPerThread; ++round) {
        if (quillane::testing::runWorkload(linked, t, sharedBlock) != sequential[t]) {
          ++mismatches[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (int t = 0; t < threadCount; ++t) {
    EXPECT_EQ(mismatches[t], 0) << "thread " << t;
  }
  EXPECT_EQ(std::vector<double>(sharedBlock, sharedBlock + 7), blockBefore);
}

}  // namespace
