// quillane_hp_trend_many with a block of any values or one prepareHPFDLL filled, any counts and
// any strides (negative and zero included): when refused, nothing is written; when done, every
// series' trend is HPFDLLnoLambda's on that series (any NaN matching any NaN), nothing but the
// trend positions is written and the inputs are unchanged; in place gives the same values (a
// NaN where a NaN is).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "quillane.h"
#include "quillane_toolkit.h"
#include "support/fuzz_array.h"
#include "support/fuzz_block.h"

namespace {

using namespace quillane::fuzz;

// count series of n values at k * seriesStride + j * valueStride, held in one array whose
// element 0 is the lowest position.
struct Layout {
  std::ptrdiff_t seriesStride, valueStride, lowest = 0, highest = 0;

  Layout(std::int32_t count, std::int32_t n, std::ptrdiff_t s, std::ptrdiff_t v)
      : seriesStride(s), valueStride(v) {
    if (count > 0 && n > 0) {
      const std::ptrdiff_t a = (count - 1) * s, b = (n - 1) * v;
      lowest = std::min<std::ptrdiff_t>(0, a) + std::min<std::ptrdiff_t>(0, b);
      highest = std::max<std::ptrdiff_t>(0, a) + std::max<std::ptrdiff_t>(0, b);
    }
  }
  std::size_t size() const { return static_cast<std::size_t>(highest - lowest + 1); }
  std::size_t at(std::int32_t k, std::int32_t j) const {
    return static_cast<std::size_t>(k * seriesStride + j * valueStride - lowest);
  }
};

std::ptrdiff_t stride(FuzzInput& input, std::int32_t span) {
  return input.integer(-2 * span - 2, 2 * span + 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const bool prepared = (input.byte() & 1) != 0;
  const std::int32_t period = input.anyInteger();
  const std::int32_t n = input.integer(-1, 48);
  const std::int32_t count = input.integer(-1, 40);
  const std::int32_t values = std::max(n, 1), series = std::max(count, 1);
  const Layout in(count, n, stride(input, values), stride(input, series));
  const Layout out(count, n, stride(input, values), stride(input, series));

  GuardedArray block = fuzzedBlock(input, prepared, period);
  GuardedArray source(in.size());
  fillFrom(source, input);
  GuardedArray trend(out.size());
  const auto blockBefore = block.snapshot();
  const auto sourceBefore = source.snapshot();
  const auto trendBefore = trend.snapshot();

  const int status = quillane_hp_trend_many(block.data(), n, count, source.data() - in.lowest,
                                            in.seriesStride, in.valueStride,
                                            trend.data() - out.lowest, out.seriesStride,
                                            out.valueStride);
  require(block.unchanged(blockBefore) && source.unchanged(sourceBefore),
          "quillane_hp_trend_many changed an input");
  require(status == QUILLANE_OK || status == QUILLANE_ERROR_ARGUMENT,
          "quillane_hp_trend_many gave an unexpected status");
  if (status != QUILLANE_OK || count == 0) {
    require(trend.unchanged(trendBefore), "quillane_hp_trend_many wrote although it refused");
    return 0;
  }
  require(n >= 2 && count >= 1, "quillane_hp_trend_many accepted a count outside the contract");

  std::vector<bool> written(out.size(), false);
  std::vector<double> one(static_cast<std::size_t>(n)), expected(one.size());
  for (std::int32_t k = 0; k < count; ++k) {
    for (std::int32_t j = 0; j < n; ++j) {
      one[static_cast<std::size_t>(j)] = source[in.at(k, j)];
      require(!written[out.at(k, j)], "quillane_hp_trend_many accepted overlapping trends");
      written[out.at(k, j)] = true;
    }
    HPFDLLnoLambda(0, n, 0, block.data(), one.data(), expected.data());
    for (std::int32_t j = 0; j < n; ++j) {
      require(sameValue(trend[out.at(k, j)], expected[static_cast<std::size_t>(j)]),
              "quillane_hp_trend_many differs from HPFDLLnoLambda on a series");
    }
  }
  const auto after = trend.snapshot();
  for (std::size_t i = 0; i < after.size(); ++i) {
    const bool guardOrGap = i < GuardedArray::guard || i >= GuardedArray::guard + out.size() ||
                            !written[i - GuardedArray::guard];
    require(!guardOrGap || after[i] == trendBefore[i],
            "quillane_hp_trend_many wrote outside the trend positions");
  }

  // In place: the trend layout holding the series.
  GuardedArray shared(out.size());
  for (std::int32_t k = 0; k < count; ++k) {
    for (std::int32_t j = 0; j < n; ++j) shared[out.at(k, j)] = source[in.at(k, j)];
  }
  double* array = shared.data() - out.lowest;
  require(quillane_hp_trend_many(block.data(), n, count, array, out.seriesStride,
                                 out.valueStride, array, out.seriesStride,
                                 out.valueStride) == QUILLANE_OK,
          "quillane_hp_trend_many refused smoothing in place");
  for (std::int32_t k = 0; k < count; ++k) {
    for (std::int32_t j = 0; j < n; ++j) {
      // Every value to the bit; a NaN as a NaN: which NaN's payload survives an operation on
      // two of them follows the operand order the compiler picks for a commutative operation,
      // and a layout's moves may be compiled with the other order.
      require(sameValue(shared[out.at(k, j)], trend[out.at(k, j)]),
              "quillane_hp_trend_many in place differs from separate arrays");
    }
  }
  return 0;
}
