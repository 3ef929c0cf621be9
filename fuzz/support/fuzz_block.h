// A coefficient block for the fuzz targets: prepareHPFDLL's for the period, or seven values of
// any bits read from the input.
#ifndef QUILLANE_FUZZ_SUPPORT_FUZZ_BLOCK_H
#define QUILLANE_FUZZ_SUPPORT_FUZZ_BLOCK_H

#include <cstdint>

#include "quillane.h"
#include "support/fuzz_array.h"

namespace quillane::fuzz {

inline GuardedArray fuzzedBlock(FuzzInput& input, bool prepared, std::int32_t period) {
  GuardedArray block(7);
  if (prepared) {
    prepareHPFDLL(period, block.data());
  } else {
    fillFrom(block, input);
  }
  return block;
}

}  // namespace quillane::fuzz

#endif  // QUILLANE_FUZZ_SUPPORT_FUZZ_BLOCK_H
