// The caller-owned workspace variants with any function, length, count, window, weights and a
// workspace from a few doubles short of the queried size to a few beyond: the status is OK
// exactly when the arguments are valid and the workspace holds the queried size; when refused,
// nothing is written; when done, the results are the plain function's bits, the inputs are
// unchanged and nothing beyond the workspace given is written.
#include <cstddef>
#include <cstdint>

#include "quillane_toolkit.h"
#include "support/fuzz_array.h"
#include "support/fuzz_block.h"
#include "support/toolkit_trend_inputs.h"

// Works by differential comparison: the input is decoded into one set of arguments, the plain
// function writes to one output array and its workspace variant to a second, and statuses and
// outputs are then compared. Both calls share the block, series and weights, so only the outputs
// and the source of working storage differ.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillane::fuzz;
  FuzzInput input(data, size);
  // Values 1 to 4 are the workspace functions; 0 and 5 lie just outside the enum, so the size
  // query's refusal is exercised too. The reads from here on consume one input in sequence, so
  // reordering them changes what a saved input decodes to.
  const int function = input.integer(0, 5);
  const bool prepared = (input.byte() & 1) != 0;
  const std::int32_t period = input.anyInteger();
  const std::int32_t n = input.integer(-1, 90);
  const std::int32_t count = input.integer(0, 40);
  const std::int32_t window = input.integer(-1, 50);
  const std::int32_t slack = input.integer(-3, 3);
  const std::size_t values = n > 0 ? static_cast<std::size_t>(n) : 0;

  GuardedArray block = fuzzedBlock(input, prepared, period);
  // At least one series is allocated even when count is 0, because the rolling, windows and
  // weighted calls read n values whatever count holds.
  GuardedArray series(values * static_cast<std::size_t>(count > 0 ? count : 1));
  fillFrom(series, input);
  GuardedArray weights(values);
  fillWeights(weights, input);
  const auto seriesBefore = series.snapshot();
  const auto weightsBefore = weights.snapshot();

  const bool usesWindow = function == QUILLANE_WORKSPACE_HP_TREND_ROLLING ||
                          function == QUILLANE_WORKSPACE_HP_TREND_WINDOWS;
  std::int64_t needed = -1;
  const int sized = quillane_workspace_size(function, usesWindow ? window : n, &needed);
  // The expected answer is worked out separately from the query. A window longer than n still
  // counts as known here, since the query sees only one length; the function itself refuses it
  // later.
  const bool known = function >= 1 && function <= 4 && (usesWindow ? window : n) >= 2;
  require(sized == (known ? QUILLANE_OK : QUILLANE_ERROR_ARGUMENT),
          "quillane_workspace_size gave the wrong status");
  if (!known) return 0;
  // By the header's formula, rolling with window 10 needs 6 * 10 + 128 = 188 doubles, so slack -3
  // gives 185 and must be refused, while 0 to 3 must be accepted. The clamp keeps the cast to
  // size_t from a negative value.
  const std::int64_t given = needed + slack < 0 ? 0 : needed + slack;
  GuardedArray workspace(static_cast<std::size_t>(given));
  // Entry contents are arbitrary, so a variant that relied on them could show up as a difference
  // from the plain result.
  fillFrom(workspace, input);
  const bool holds = given >= needed;

  // Room for every function's output: count series, or every window's trend (stride window).
  const std::int32_t widest = count > window ? count : window;
  // All windows take (n - window + 1) * window values, never more than n * window: n 90 and window
  // 50 write 2050 of at least 4500.
  GuardedArray plain(values * static_cast<std::size_t>(widest > 0 ? widest : 1));
  GuardedArray got(plain.size());
  const auto gotBefore = got.snapshot();
  int expected = QUILLANE_ERROR_ARGUMENT, status = QUILLANE_ERROR_ARGUMENT;
  switch (function) {
    case QUILLANE_WORKSPACE_HP_TREND_MANY:
      expected = quillane_hp_trend_many(block.data(), n, count, series.data(), n, 1, plain.data(),
                                        n, 1);
      status = quillane_workspace_hp_trend_many(block.data(), n, count, series.data(), n, 1,
                                                got.data(), n, 1, workspace.data(), given);
      break;
    case QUILLANE_WORKSPACE_HP_TREND_ROLLING:
      expected = quillane_hp_trend_rolling(block.data(), n, window, series.data(), plain.data());
      status = quillane_workspace_hp_trend_rolling(block.data(), n, window, series.data(),
                                                   got.data(), workspace.data(), given);
      break;
    case QUILLANE_WORKSPACE_HP_TREND_WINDOWS:
      expected = quillane_hp_trend_windows(block.data(), n, window, series.data(), plain.data(),
                                           window);
      status = quillane_workspace_hp_trend_windows(block.data(), n, window, series.data(),
                                                   got.data(), window, workspace.data(), given);
      break;
    // Unknown functions have already returned, so only the weighted trend reaches this case.
    default:
      expected = quillane_hp_trend_weighted(block.data(), n, series.data(), weights.data(),
                                            plain.data());
      status = quillane_workspace_hp_trend_weighted(block.data(), n, series.data(),
                                                    weights.data(), got.data(),
                                                    workspace.data(), given);
      break;
  }
  require(workspace.guardsIntact(), "a workspace variant wrote beyond the workspace");
  require(series.unchanged(seriesBefore) && weights.unchanged(weightsBefore),
          "a workspace variant changed an input");
  // Tested before comparing with expected, because a short workspace gives an argument error even
  // where the plain function succeeds or reports too few weights.
  if (!holds) {
    require(status == QUILLANE_ERROR_ARGUMENT, "a short workspace was accepted");
    require(got.unchanged(gotBefore), "a refused workspace variant wrote");
    return 0;
  }
  require(status == expected, "a workspace variant's status differs from its function's");
  if (status != QUILLANE_OK) {
    require(got.unchanged(gotBefore), "a refused workspace variant wrote");
    return 0;
  }
  require(got.sameBits(plain), "a workspace variant differs from its function");
  return 0;
}
