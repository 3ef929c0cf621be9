// Worked cases of the trend filter run by the Windows host and, for the last-bits comparison, by
// the Linux reference dump: the same calls on both platforms, through whatever `Library`
// provides the seven routines. (The other routines' cases come from the shared vector tables.)
//
// A case is exact when no sine, cosine or arc cosine enters its result: its values are then
// fixed to the bit by the order of operations, on every platform. Otherwise the platform's C
// library may round those functions differently, and the case states its values to the digits
// given with it (an absolute tolerance of half a unit in the last stated digit).
#ifndef QUILLANE_TESTS_WINDOWS_HOST_CASES_H
#define QUILLANE_TESTS_WINDOWS_HOST_CASES_H

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace quillane::windows_host {

struct CaseResult {
  std::string name;
  bool exact;
  std::vector<double> values;    // what the library wrote
  std::vector<double> expected;  // the bits (exact; NaN: any NaN) or the stated values (NaN: none)
  double tolerance;              // for stated values
};

// Calls `visit(const CaseResult&)` once per case, in a fixed order.
template <class Library, class Visit>
void runTrendCases(const Library& lib, Visit&& visit) {
  {
    // Period 2: sin(pi/2) rounds to 1 exactly, so lambda = 1/16 and every slot is exact.
    std::vector<double> block(7, 0.0);
    lib.prepareHPFDLL(2, block.data());
    visit(CaseResult{"prepareHPFDLL period 2", true, block,
                     {0x1p-4, 0x1.1p0, -0x1p-3, 0.0, -0x1p-2, 0x1.5p0, 0x1.6p0}, 0.0});
  }
  {
    std::vector<double> block(7, 0.0);
    lib.prepareHPFDLL(6, block.data());
    visit(CaseResult{"prepareHPFDLL period 6", false, block,
                     {1.0000000000000004, 2.0000000000000004, -2.000000000000001, 0.0,
                      -4.000000000000002, 6.000000000000002, 7.000000000000002},
                     4e-15});
  }
  {
    // A block filled by hand with lambda = 1: 13/12, 13/6, 19/6, 23/6, 19/4, each a few units in
    // the last place off as the solver's order of operations rounds them.
    const double block[7] = {1, 2, -2, 0, -4, 6, 7};
    const double series[5] = {1, 2, 4, 3, 5};
    std::vector<double> trend(5, 0.0);
    lib.HPFDLLnoLambda(0, 5, 0, block, series, trend.data());
    visit(CaseResult{"HPFDLLnoLambda hand block", true, trend,
                     {0x1.1555555555554p+0, 0x1.1555555555555p+1, 0x1.9555555555556p+1,
                      0x1.eaaaaaaaaaaacp+1, 0x1.3000000000001p+2},
                     0.0});
  }
  {
    const double series[2] = {1, 2};
    std::vector<double> trend(2, 0.0);
    lib.HPFDLL(6, 2, series, trend.data());
    visit(CaseResult{"HPFDLL period 6, two values", false, trend, {0.75, 1.75}, 5e-15});
  }
}

}  // namespace quillane::windows_host

#endif  // QUILLANE_TESTS_WINDOWS_HOST_CASES_H
