// calculateQuillaneDll with any values, tolerance and harmonic count: the series is unchanged,
// nothing outside model[0 .. n-1] is written, and a second call gives the same bits. Counts up
// to 48 and at most three harmonics keep a run (up to 5001 passes per harmonic) fast. One
// sample with harmonics, outside the contract but defined, writes NaN to model[0] alone.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "quillane.h"
#include "support/fuzz_array.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  const std::int32_t harmonics = input.integer(-2, 3);
  const std::int32_t n = input.integer(harmonics >= 1 ? 1 : 0, 48);
  const double tolerance = input.real();
  const std::size_t count = static_cast<std::size_t>(n);

  GuardedArray series(count);
  fillFrom(series, input);
  GuardedArray model(count);
  fillFrom(model, input);
  const auto seriesBefore = series.snapshot();
  const auto modelBefore = model.snapshot();

  calculateQuillaneDll(n, harmonics, tolerance, series.data(), model.data());
  require(series.unchanged(seriesBefore), "calculateQuillaneDll changed its series");
  require(model.unchangedOutside(modelBefore, 0, count),
          "calculateQuillaneDll wrote outside model[0 .. n-1]");
  if (n == 1 && harmonics >= 1) {
    require(std::isnan(model[0]), "calculateQuillaneDll with one sample did not write NaN");
  }

  GuardedArray again(count);
  calculateQuillaneDll(n, harmonics, tolerance, series.data(), again.data());
  for (std::size_t i = 0; i < count; ++i) {
    require(bitsOf(again[i]) == bitsOf(model[i]),
            "calculateQuillaneDll gave other bits on a second call");
  }
  return 0;
}
