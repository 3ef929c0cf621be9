// HPFDLL with any period and values: the series is unchanged, nothing outside trend[0 .. n-1]
// is written, a second call gives the same bits, and smoothing in place gives the bits of
// separate arrays; one or two values come back as they are. Counts run from 0 (writes nothing)
// to 256.
#include <cstddef>
#include <cstdint>

#include "quillane.h"
#include "support/fuzz_array.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  const std::int32_t period = input.anyInteger();
  const std::int32_t n = input.integer(0, 256);
  const std::size_t count = static_cast<std::size_t>(n);

  GuardedArray series(count);
  fillFrom(series, input);
  // The separate trend starts as a copy of the series, as the in-place call's array does.
  GuardedArray trend(count);
  trend.copyFrom(series);
  const auto seriesBefore = series.snapshot();
  const auto trendBefore = trend.snapshot();

  HPFDLL(period, n, series.data(), trend.data());
  require(series.unchanged(seriesBefore), "HPFDLL changed its series");
  require(trend.unchangedOutside(trendBefore, 0, count), "HPFDLL wrote outside trend[0 .. n-1]");
  if (n <= 2) {
    for (std::size_t i = 0; i < count; ++i) {
      require(bitsOf(trend[i]) == bitsOf(series[i]), "HPFDLL changed a series of one or two values");
    }
  }

  GuardedArray again(count);
  again.copyFrom(series);
  HPFDLL(period, n, series.data(), again.data());
  require(again.sameBits(trend), "HPFDLL gave other bits on a second call");

  GuardedArray inPlace(count);
  inPlace.copyFrom(series);
  HPFDLL(period, n, inPlace.data(), inPlace.data());
  require(inPlace.sameBits(trend), "HPFDLL in place differs from separate arrays");
  return 0;
}
