// One call of each of the seven exported routines on arrays of its own, through whatever
// addresses a host obtained for them (linked, or looked up after loading), with every result
// collected as bit patterns so that two runs can be compared exactly.
#ifndef QUILLANE_TESTS_FRAME_ROUTINE_WORKLOAD_H
#define QUILLANE_TESTS_FRAME_ROUTINE_WORKLOAD_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "quillane.h"

namespace quillane::testing {

// The routines' types, as the public header declares them.
using PrepareHPFDLLRoutine = decltype(&::prepareHPFDLL);
using HPFDLLRoutine = decltype(&::HPFDLL);
using HPFDLLnoLambdaRoutine = decltype(&::HPFDLLnoLambda);
using CalculateQuillaneDllRoutine = decltype(&::calculateQuillaneDll);
using SigmaBandsRoutine = decltype(&::sigmaBands);
using Sigma3BandsRoutine = decltype(&::sigma3Bands);
using IRegrV1Routine = decltype(&::iRegrV1);

struct Routines {
  PrepareHPFDLLRoutine prepareHPFDLL;
  HPFDLLRoutine HPFDLL;
  HPFDLLnoLambdaRoutine HPFDLLnoLambda;
  CalculateQuillaneDllRoutine calculateQuillaneDll;
  SigmaBandsRoutine sigmaBands;
  Sigma3BandsRoutine sigma3Bands;
  IRegrV1Routine iRegrV1;
};

class ResultBits {
 public:
  void add(const double* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      std::uint64_t pattern;
      std::memcpy(&pattern, &values[i], sizeof pattern);
      bits_.push_back(pattern);
    }
  }
  const std::vector<std::uint64_t>& bits() const { return bits_; }

 private:
  std::vector<std::uint64_t> bits_;
};

// `variant` changes the inputs, so that concurrent workloads compute different things;
// `sharedBlock` is a prepared coefficient block that the call only reads.
inline std::vector<std::uint64_t> runWorkload(const Routines& r, int variant,
                                              const double* sharedBlock) {
  constexpr std::int32_t n = 64;
  std::vector<double> series(n), trend(n), model(n), fitted(n, 0.0);
  std::vector<double> bands(6 * n);
  for (std::int32_t i = 0; i < n; ++i) {
    const double t = double(i);
    series[i] = 3.0 + 2.0 * std::cos(0.3 * t + 0.1 * variant) + std::sin(0.7 * t) + 0.05 * t;
  }
  ResultBits out;

  double block[7] = {};
  r.prepareHPFDLL(6 + variant % 7, block);
  out.add(block, 7);

  r.HPFDLL(10 + variant % 5, n, series.data(), trend.data());
  out.add(trend.data(), n);

  r.HPFDLLnoLambda(0, n - 8, 8, sharedBlock, series.data(), trend.data());
  out.add(trend.data(), n - 8);

  r.calculateQuillaneDll(n, 2, 1e-7, series.data(), model.data());
  out.add(model.data(), n);

  double* b = bands.data();
  r.sigmaBands(n, 1.0, 2.0, series.data(), model.data(), b, b + n, b + 2 * n, b + 3 * n);
  out.add(b, 4 * n);
  r.sigma3Bands(n, 1.0, 2.0, 3.0, series.data(), trend.data(), b, b + n, b + 2 * n, b + 3 * n,
                b + 4 * n, b + 5 * n);
  out.add(b, 6 * n);

  r.iRegrV1(40, 3 + variant % 10, 3, series.data(), fitted.data());
  out.add(fitted.data(), n);
  return out.bits();
}

}  // namespace quillane::testing

#endif  // QUILLANE_TESTS_FRAME_ROUTINE_WORKLOAD_H
