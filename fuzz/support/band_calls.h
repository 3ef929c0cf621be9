// The band routines' fuzz calls, shared by the sigmaBands and sigma3Bands targets.
//
// A call works on a pool of arrays: series (0), centre (1) and one array per output (2 ..).
// Each output is given its own array or, when the input says so, the series, the centre or
// another output's array (the aliasing the contract allows); a disabled pair's outputs may be
// null. After the call, every array no enabled output names is unchanged, the others are
// unchanged outside elements 0 .. n-1, and a replay on a fresh copy of the pool gives the
// same bits in every array.
#ifndef QUILLANE_FUZZ_SUPPORT_BAND_CALLS_H
#define QUILLANE_FUZZ_SUPPORT_BAND_CALLS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/fuzz_array.h"

namespace quillane::fuzz {

template <std::size_t Pairs>
struct BandCall {
  static constexpr std::size_t outputs = 2 * Pairs;
  std::int32_t n;
  double factors[Pairs];
  int target[outputs];  // pool index of each output (upper1, lower1, upper2, ...), -1 for null

  bool enabled(std::size_t output) const { return factors[output / 2] > 0.0; }
};

template <std::size_t Pairs>
BandCall<Pairs> decodeBandCall(FuzzInput& input) {
  BandCall<Pairs> call{};
  call.n = input.integer(-2, 256);
  for (double& factor : call.factors) factor = input.real();
  constexpr int poolSize = 2 + static_cast<int>(BandCall<Pairs>::outputs);
  for (std::size_t k = 0; k < BandCall<Pairs>::outputs; ++k) {
    const std::uint8_t selector = input.byte();
    const int own = 2 + static_cast<int>(k);
    call.target[k] = selector < 160 ? own : selector % poolSize;
    if (!call.enabled(k) && (selector & 1) != 0) call.target[k] = -1;
  }
  return call;
}

template <std::size_t Pairs>
std::vector<GuardedArray> makeBandPool(const BandCall<Pairs>& call, FuzzInput& input) {
  const std::size_t count = call.n > 0 ? static_cast<std::size_t>(call.n) : 0;
  std::vector<GuardedArray> pool(2 + BandCall<Pairs>::outputs, GuardedArray(count));
  fillFrom(pool[0], input);
  fillFrom(pool[1], input);
  return pool;
}

// Runs `routine(call, series, centre, outputs)` on `pool`.
template <std::size_t Pairs, class Routine>
void runBandCall(Routine routine, const BandCall<Pairs>& call, std::vector<GuardedArray>& pool) {
  double* outputs[BandCall<Pairs>::outputs];
  for (std::size_t k = 0; k < BandCall<Pairs>::outputs; ++k) {
    outputs[k] = call.target[k] < 0 ? nullptr : pool[static_cast<std::size_t>(call.target[k])].data();
  }
  routine(call, pool[0].data(), pool[1].data(), outputs);
}

// The call, its extent checks and its replay; returns the pool after the call.
template <std::size_t Pairs, class Routine>
std::vector<GuardedArray> checkBandCall(Routine routine, const BandCall<Pairs>& call,
                                     const std::vector<GuardedArray>& initial) {
  std::vector<GuardedArray> pool = initial;
  runBandCall(routine, call, pool);

  const std::size_t written = call.n > 0 ? static_cast<std::size_t>(call.n) : 0;
  for (std::size_t a = 0; a < pool.size(); ++a) {
    bool named = false;
    for (std::size_t k = 0; k < BandCall<Pairs>::outputs; ++k) {
      named = named || (call.enabled(k) && call.target[k] == static_cast<int>(a));
    }
    const auto before = initial[a].snapshot();
    require(pool[a].unchangedOutside(before, 0, named ? written : 0),
            a < 2 ? "bands changed an input no output names"
                  : "bands wrote outside an enabled output's elements 0 .. n-1, or to a disabled pair");
  }

  std::vector<GuardedArray> replay = initial;
  runBandCall(routine, call, replay);
  for (std::size_t a = 0; a < pool.size(); ++a) {
    require(replay[a].sameBits(pool[a]), "bands gave other bits on a second call");
  }
  return pool;
}

}  // namespace quillane::fuzz

#endif  // QUILLANE_FUZZ_SUPPORT_BAND_CALLS_H
