// quillane_hp_block_from_lambda and quillane_hp_block_from_period with any weight and period:
// a refusal (negative or non-finite weight, period 0) writes nothing; otherwise slots 0, 1, 2,
// 4, 5, 6 and nothing else are written, the block of prepareHPFDLL's weight is prepareHPFDLL's
// block, and the block of a period is prepareHPFDLL's.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "quillane.h"
#include "quillane_toolkit.h"
#include "support/fuzz_array.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  const double lambda = input.real();
  const std::int32_t period = input.anyInteger();
  const double reserved = input.real();

  GuardedArray block(7);
  block[3] = reserved;
  const auto before = block.snapshot();
  const int status = quillane_hp_block_from_lambda(lambda, block.data());
  const bool meaningful = std::isfinite(lambda) && lambda >= 0.0;
  require(status == (meaningful ? QUILLANE_OK : QUILLANE_ERROR_ARGUMENT),
          "quillane_hp_block_from_lambda gave the wrong status");
  require(block.unchangedOutside(before, 0, meaningful ? 7 : 0) &&
              bitsOf(block[3]) == before[GuardedArray::guard + 3],
          "quillane_hp_block_from_lambda wrote outside slots 0, 1, 2, 4, 5, 6");

  GuardedArray prepared(7);
  prepared[3] = reserved;
  prepareHPFDLL(period, prepared.data());
  GuardedArray fromWeight(7);
  fromWeight[3] = reserved;
  if (quillane_hp_block_from_lambda(prepared[0], fromWeight.data()) == QUILLANE_OK) {
    require(fromWeight.sameBits(prepared),
            "the block of prepareHPFDLL's weight differs from prepareHPFDLL's block");
  }

  GuardedArray fromPeriod(7);
  fromPeriod[3] = reserved;
  const auto periodBefore = fromPeriod.snapshot();
  const int periodStatus = quillane_hp_block_from_period(period, fromPeriod.data());
  if (period == 0) {
    require(periodStatus == QUILLANE_ERROR_ARGUMENT && fromPeriod.unchanged(periodBefore),
            "quillane_hp_block_from_period(0) was not refused untouched");
  } else {
    require(periodStatus == QUILLANE_OK && fromPeriod.sameBits(prepared),
            "quillane_hp_block_from_period differs from prepareHPFDLL");
  }
  return 0;
}
