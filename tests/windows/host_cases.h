// Worked cases run by the Windows host and, for the last-bits comparison, by the Linux reference
// dump: the same calls on both platforms, through whatever `Library` provides the seven routines.
//
// A case is exact when no sine, cosine or arc cosine enters its result: its values are then
// fixed to the bit by the order of operations, on every platform. Otherwise the platform's C
// library may round those functions differently, and the case states its values to the digits
// given with it (an absolute tolerance of half a unit in the last stated digit).
#ifndef QUILLANE_TESTS_WINDOWS_HOST_CASES_H
#define QUILLANE_TESTS_WINDOWS_HOST_CASES_H

#include <cmath>
#include <cstdint>
#include <vector>

namespace quillane::windows_host {

struct CaseResult {
  const char* name;
  bool exact;
  std::vector<double> values;    // what the library wrote
  std::vector<double> expected;  // the bits (exact) or the stated values
  double tolerance;              // for stated values
};

// Calls `visit(const CaseResult&)` once per case, in a fixed order.
template <class Library, class Visit>
void runHostCases(const Library& lib, Visit&& visit) {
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
  {
    std::vector<double> series(50), model(50, 0.0);
    for (int k = 0; k < 50; ++k) series[k] = 3 + 2 * std::cos(0.3 * k) + std::sin(0.3 * k);
    lib.calculateQuillaneDll(50, 1, 1e-6, series.data(), model.data());
    visit(CaseResult{"calculateQuillaneDll one harmonic", false,
                     {model[0], model[1]}, {5.1472384, 5.2329040}, 5e-8});
  }
  {
    const double series[5] = {10, 12, 11, 13, 12}, centre[5] = {10.5, 11, 11.5, 12, 12.5};
    double u1[5], l1[5], u2[5], l2[5], u3[5], l3[5];
    lib.sigma3Bands(5, 1.0, 2.0, 0.5, series, centre, u1, l1, u2, l2, u3, l3);
    visit(CaseResult{"sigma3Bands", true, {u1[0], l1[4], u2[2], l2[1], u3[3], l3[0]},
                     {0x1.65aa029d9e4acp+3, 0x1.7a55fd6261b54p+3, 0x1.9b54053b3c957p+3,
                      0x1.34abfac4c36a9p+3, 0x1.8ad5014ecf256p+3, 0x1.452afeb130daap+3},
                     0.0});
    lib.sigmaBands(5, 1.0, 2.0, series, centre, u1, l1, u2, l2);
    visit(CaseResult{"sigmaBands", true, {u1[0], l1[4], u2[2], l2[1]},
                     {0x1.65aa029d9e4acp+3, 0x1.7a55fd6261b54p+3, 0x1.9b54053b3c957p+3,
                      0x1.34abfac4c36a9p+3},
                     0.0});
  }
  {
    std::vector<double> series(20), fitted(20, -1.0);
    for (int j = 0; j < 20; ++j) series[j] = 2 - 0.5 * j + 0.25 * j * j;
    lib.iRegrV1(10, 3, 2, series.data(), fitted.data());
    // 2.75, 14, 37.75 a few units off; the elements either side of the segment keep -1.
    visit(CaseResult{"iRegrV1 quadratic", true, {fitted[2], fitted[3], fitted[8], fitted[13], fitted[14]},
                     {-1.0, 0x1.6000000000018p+1, 0x1.bfffffffffff9p+3, 0x1.2e00000000001p+5, -1.0}, 0.0});
  }
}

}  // namespace quillane::windows_host

#endif  // QUILLANE_TESTS_WINDOWS_HOST_CASES_H
