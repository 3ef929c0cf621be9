// The calling convention on 32-bit x86: each routine, called as a host calls it, removes its
// whole argument block (16, 24, 24, 20, 8, 60, 44 bytes). The thunk is first shown to tell
// callee clean-up from caller clean-up on two routines of the host's own.
#include <cstdio>

#include "host_checks.h"

namespace quillane::windows_host {
namespace {

#if defined(__i386__)
void __stdcall calleeCleansUp(std::int32_t, double, double*) {}
void __cdecl callerCleansUp(std::int32_t, double, double*) {}
#endif

}  // namespace

void checkStackCleanUp(const LoadedLibrary& lib) {
  if (!stackIsMeasured) {
    std::printf("64-bit Windows has one calling convention: no argument block to measure\n");
  }
#if defined(__i386__)
  double cell = 0.0;
  CHECK(callRoutine(reinterpret_cast<FARPROC>(&calleeCleansUp), std::int32_t{1}, 2.0, &cell) == 16);
  CHECK(callRoutine(reinterpret_cast<FARPROC>(&callerCleansUp), std::int32_t{1}, 2.0, &cell) == 0);
#endif

  // Calls that read and write real arrays, so that a wrong argument layout shows as well.
  double block[7] = {};
  double series[4] = {1, 2, 4, 3}, centre[4] = {1, 1, 1, 1}, out[6][4] = {};
  double trend[4] = {};
  const std::uint32_t removed[] = {
      callRoutine(lib.byName("HPFDLL"), std::int32_t{6}, std::int32_t{4},
                  static_cast<const double*>(series), static_cast<double*>(trend)),
      callRoutine(lib.byName("HPFDLLnoLambda"), std::int32_t{0}, std::int32_t{3}, std::int32_t{1},
                  static_cast<const double*>(block), static_cast<const double*>(series),
                  static_cast<double*>(trend)),
      callRoutine(lib.byName("calculateQuillaneDll"), std::int32_t{4}, std::int32_t{1}, 1e-6,
                  static_cast<const double*>(series), static_cast<double*>(trend)),
      callRoutine(lib.byName("iRegrV1"), std::int32_t{3}, std::int32_t{0}, std::int32_t{1},
                  static_cast<const double*>(series), static_cast<double*>(trend)),
      callRoutine(lib.byName("prepareHPFDLL"), std::int32_t{6}, static_cast<double*>(block)),
      callRoutine(lib.byName("sigma3Bands"), std::int32_t{4}, 1.0, 2.0, 3.0,
                  static_cast<const double*>(series), static_cast<const double*>(centre), out[0],
                  out[1], out[2], out[3], out[4], out[5]),
      callRoutine(lib.byName("sigmaBands"), std::int32_t{4}, 1.0, 2.0,
                  static_cast<const double*>(series), static_cast<const double*>(centre), out[0],
                  out[1], out[2], out[3]),
  };
  for (std::size_t i = 0; stackIsMeasured && i < sizeof removed / sizeof removed[0]; ++i) {
    if (!CHECK(removed[i] == exportTable[i].argumentBytes)) {
      std::printf("  %s removed %u bytes, expected %u\n", exportTable[i].name,
                  static_cast<unsigned>(removed[i]),
                  static_cast<unsigned>(exportTable[i].argumentBytes));
    }
  }
  // The arguments arrived where the routines expect them: block slot 0 is lambda for period 6,
  // about 1; the bands of a centre of ones around 1, 2, 4, 3 lie symmetric about 1.
  CHECK(block[0] > 0.999 && block[0] < 1.001);
  CHECK(out[0][0] - 1.0 == 1.0 - out[1][0] && out[0][0] > 1.0);
}

}  // namespace quillane::windows_host
