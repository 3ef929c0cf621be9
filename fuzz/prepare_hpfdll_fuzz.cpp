// prepareHPFDLL with any period over a block of any contents: it writes slots 0, 1, 2, 4, 5
// and 6 only, their bits do not depend on what the block held, and a second call gives the
// same bits.
#include <cstddef>
#include <cstdint>

#include "quillane.h"
#include "support/fuzz_array.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  const std::int32_t period = input.anyInteger();

  GuardedArray block(7);
  fillFrom(block, input);
  const auto before = block.snapshot();
  prepareHPFDLL(period, block.data());
  require(block.unchangedOutside(before, 0, 7), "prepareHPFDLL wrote outside its block");
  require(bitsOf(block[3]) == before[GuardedArray::guard + 3], "prepareHPFDLL wrote slot 3");

  GuardedArray again(7);
  again.copyFrom(block);
  prepareHPFDLL(period, again.data());
  require(again.sameBits(block), "prepareHPFDLL gave other bits on a second call");

  GuardedArray fresh(7);
  fresh[3] = block[3];
  prepareHPFDLL(period, fresh.data());
  require(fresh.sameBits(block), "prepareHPFDLL depends on the block's previous contents");
  return 0;
}
