// What the trend tests share: a series and a prepared coefficient block in guarded storage, and
// distance in units in the last place (support/stated_values.h gives the tolerance that a value
// rounded to a number of significant digits carries).
#ifndef QUILLANE_TESTS_TREND_TREND_CHECKS_H
#define QUILLANE_TESTS_TREND_TREND_CHECKS_H

#include <cmath>
#include <cstdint>

#include "quillane.h"
#include "support/exact.h"
#include "support/stated_values.h"
#include "vectors/trend_vectors.h"

namespace quillane::testing {

// `count` values in guarded storage, as a caller's series.
inline GuardedArray guardedCopy(const double* values, std::int32_t count) {
  GuardedArray array(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) array[i] = values[i];
  return array;
}

// prepareHPFDLL(period) into a block whose every element, slot 3 and the guards either side
// included, held the sentinel NaN before the call.
inline GuardedArray preparedBlock(std::int32_t period) {
  GuardedArray block(vectors::coefficientSlots);
  prepareHPFDLL(period, block.data());
  return block;
}

// Number of doubles between a and b (both finite), counted across zero.
inline std::uint64_t ulpDistance(double a, double b) {
  constexpr std::uint64_t sign = std::uint64_t{1} << 63;
  const auto ordered = [](double v) {
    const std::uint64_t bits = bitsOf(v);
    return (bits & sign) != 0 ? sign - (bits & ~sign) : sign + bits;
  };
  const std::uint64_t x = ordered(a), y = ordered(b);
  return x > y ? x - y : y - x;
}

}  // namespace quillane::testing

#endif  // QUILLANE_TESTS_TREND_TREND_CHECKS_H
