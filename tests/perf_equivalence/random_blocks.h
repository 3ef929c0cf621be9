// Coefficient blocks for the differential tests: prepared from a period (slot 3 holding a NaN
// the routines must never read), or filled by hand with any values a host might store.
#ifndef QUILLANE_TESTS_PERF_EQUIVALENCE_RANDOM_BLOCKS_H
#define QUILLANE_TESTS_PERF_EQUIVALENCE_RANDOM_BLOCKS_H

#include <cstdint>
#include <vector>

#include "perf_equivalence/random_inputs.h"
#include "quillane.h"

namespace quillane::testing {

inline std::vector<double> preparedBlock(std::int32_t period) {
  std::vector<double> block(7, fromBits(0x7ff8dead00000003ULL));
  prepareHPFDLL(period, block.data());
  return block;
}

// Awkward values included.
inline std::vector<double> handFilledBlock(RandomInputs& random) {
  std::vector<double> block(7);
  for (double& slot : block) slot = random.chance(0.05) ? random.special() : random.ordinary();
  return block;
}

}  // namespace quillane::testing

#endif  // QUILLANE_TESTS_PERF_EQUIVALENCE_RANDOM_BLOCKS_H
