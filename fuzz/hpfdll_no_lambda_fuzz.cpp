// HPFDLLnoLambda over a window at any firstIndex (negative included) with a block of any
// values, or one prepareHPFDLL filled: block and series are unchanged, nothing outside
// trend[0 .. n-1] is written, a second call gives the same bits, in place gives the bits of
// separate arrays, and a prepared block gives the bits of HPFDLL on the window.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "quillane.h"
#include "support/fuzz_array.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  const std::int32_t ignored = input.anyInteger();
  const bool prepared = (input.byte() & 1) != 0;
  const std::int32_t period = input.anyInteger();
  const std::int32_t n = input.integer(0, 256);
  const std::int32_t firstIndex = input.integer(-64, 64);
  const std::size_t count = static_cast<std::size_t>(n);

  GuardedArray block(7);
  if (prepared) {
    block[3] = input.real();
    prepareHPFDLL(period, block.data());
  } else {
    fillFrom(block, input);
  }
  // The series holds the window only: element firstIndex is its first element.
  GuardedArray series(count);
  fillFrom(series, input);
  double* seriesArray = series.addressOfElement(firstIndex);
  GuardedArray trend(count);
  const auto blockBefore = block.snapshot();
  const auto seriesBefore = series.snapshot();
  const auto trendBefore = trend.snapshot();

  HPFDLLnoLambda(ignored, n, firstIndex, block.data(), seriesArray, trend.data());
  require(block.unchanged(blockBefore), "HPFDLLnoLambda changed its block");
  require(series.unchanged(seriesBefore), "HPFDLLnoLambda changed its series");
  require(trend.unchangedOutside(trendBefore, 0, count),
          "HPFDLLnoLambda wrote outside trend[0 .. n-1]");

  GuardedArray again(count);
  HPFDLLnoLambda(ignored ^ 0x5a5a5a5a, n, firstIndex, block.data(), seriesArray, again.data());
  require(again.sameBits(trend), "HPFDLLnoLambda gave other bits on a second call");

  if (prepared && n >= 1) {
    GuardedArray direct(count);
    HPFDLL(period, n, series.data(), direct.data());
    require(direct.sameBits(trend), "HPFDLLnoLambda with a prepared block differs from HPFDLL");
  }

  // In place: one array from min(0, firstIndex) to max(n, firstIndex + n), holding the window
  // where the separate series held it; the window's trend lands at elements 0 .. n-1.
  const std::int64_t low = std::min<std::int64_t>(0, firstIndex);
  const std::int64_t high = std::max<std::int64_t>(n, std::int64_t{firstIndex} + n);
  GuardedArray shared(static_cast<std::size_t>(high - low));
  for (std::size_t i = 0; i < count; ++i) {
    shared[static_cast<std::size_t>(firstIndex - low) + i] = series[i];
  }
  double* sharedArray = shared.addressOfElement(low);
  const auto sharedBefore = shared.snapshot();
  HPFDLLnoLambda(ignored, n, firstIndex, block.data(), sharedArray, sharedArray);
  const std::size_t trendStart = static_cast<std::size_t>(-low);
  require(shared.unchangedOutside(sharedBefore, trendStart, trendStart + (count)),
          "HPFDLLnoLambda in place wrote outside trend[0 .. n-1]");
  for (std::size_t i = 0; i < count; ++i) {
    require(bitsOf(sharedArray[i]) == bitsOf(trend[i]),
            "HPFDLLnoLambda in place differs from separate arrays");
  }
  return 0;
}
