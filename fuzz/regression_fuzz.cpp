// iRegrV1 with any values over any segment within the arrays, any degree 0 to 8, and the calls
// it rejects (other degrees, negative firstIndex): the series is unchanged, nothing outside
// fitted[firstIndex .. firstIndex + span] is written (nothing at all when rejected or when
// span < 0), a second call gives the same bits, and in place gives the bits of separate
// arrays.
#include <cstddef>
#include <cstdint>

#include "quillane.h"
#include "support/fuzz_array.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  const std::int32_t degree = input.integer(-2, 10);
  const std::int32_t firstIndex = input.integer(-3, 64);
  const std::int32_t span = input.integer(-3, 200);
  const std::int32_t tail = input.integer(0, 8);

  const bool rejected = degree < 0 || degree > 8 || firstIndex < 0;
  const std::int32_t points = rejected || span < 0 ? 0 : span + 1;
  const std::size_t length =
      static_cast<std::size_t>((firstIndex < 0 ? 0 : firstIndex) + (span < 0 ? 0 : span + 1) + tail);

  GuardedArray series(length);
  fillFrom(series, input);
  // The separate output starts as a copy of the series, as the in-place call's array does.
  GuardedArray fitted(length);
  fitted.copyFrom(series);
  const auto seriesBefore = series.snapshot();
  const auto fittedBefore = fitted.snapshot();

  iRegrV1(span, firstIndex, degree, series.data(), fitted.data());
  require(series.unchanged(seriesBefore), "iRegrV1 changed its series");
  const std::size_t begin = points == 0 ? 0 : static_cast<std::size_t>(firstIndex);
  require(fitted.unchangedOutside(fittedBefore, begin, begin + static_cast<std::size_t>(points)),
          "iRegrV1 wrote outside fitted[firstIndex .. firstIndex + span]");

  GuardedArray again(length);
  again.copyFrom(series);
  iRegrV1(span, firstIndex, degree, series.data(), again.data());
  require(again.sameBits(fitted), "iRegrV1 gave other bits on a second call");

  GuardedArray inPlace(length);
  inPlace.copyFrom(series);
  iRegrV1(span, firstIndex, degree, inPlace.data(), inPlace.data());
  require(inPlace.sameBits(fitted), "iRegrV1 in place differs from separate arrays");
  return 0;
}
