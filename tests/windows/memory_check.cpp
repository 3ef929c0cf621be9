// Out of memory reaches a Windows host as a structured exception raised inside the call:
// STATUS_NO_MEMORY, non-continuable, with every caller array as it was. A host built with MSVC
// catches it with __try/__except; this host, built by g++ (which has no __try), catches it with
// a vectored exception handler that leaves the failed call through longjmp to a setjmp point
// taken just before it. Afterwards the library works as before.
#include <setjmp.h>

#include <cstdio>
#include <vector>

#include "host_checks.h"

namespace quillane::windows_host {
namespace {

jmp_buf landing;
volatile DWORD caughtCode = 0;
volatile DWORD caughtFlags = 0;

LONG CALLBACK onOutOfMemory(EXCEPTION_POINTERS* info) {
  if (info->ExceptionRecord->ExceptionCode != STATUS_NO_MEMORY) return EXCEPTION_CONTINUE_SEARCH;
  caughtCode = info->ExceptionRecord->ExceptionCode;
  caughtFlags = info->ExceptionRecord->ExceptionFlags;
  longjmp(landing, 1);
}

constexpr std::uint64_t sentinelBits = 0x7ff4dead0000beefULL;

struct Arrays {
  std::vector<double> series = std::vector<double>(16, 1.5);
  std::vector<double> output = std::vector<double>(16, fromBits(sentinelBits));
  double block[7] = {1, 2, -2, 0, -4, 6, 7};

  std::vector<std::uint64_t> snapshot() const {
    std::vector<std::uint64_t> bits;
    for (double v : series) bits.push_back(bitsOf(v));
    for (double v : output) bits.push_back(bitsOf(v));
    for (double v : block) bits.push_back(bitsOf(v));
    return bits;
  }
};

// Runs `call` expecting the structured exception; true when it came, as specified.
template <class Call>
bool raisesOutOfMemory(const char* name, Call call) {
  caughtCode = 0;
  caughtFlags = 0;
  PVOID handler = AddVectoredExceptionHandler(1, onOutOfMemory);
  bool returned = false;
  if (setjmp(landing) == 0) {
    call();
    returned = true;
  }
  RemoveVectoredExceptionHandler(handler);
  if (returned) std::printf("  %s returned normally\n", name);
  return CHECK(!returned && caughtCode == STATUS_NO_MEMORY &&
               (caughtFlags & EXCEPTION_NONCONTINUABLE) != 0);
}

}  // namespace

void checkOutOfMemory(const LoadedLibrary& lib) {
  Arrays arrays;
  std::vector<double> trendBefore(arrays.series.size());
  lib.HPFDLL(6, 16, arrays.series.data(), trendBefore.data());
  const auto before = arrays.snapshot();
  double* series = arrays.series.data();
  double* output = arrays.output.data();
  const double* block = arrays.block;

  raisesOutOfMemory("HPFDLL", [&] { lib.HPFDLL(6, -1, series, output); });
  CHECK(arrays.snapshot() == before);
  // In place as well: the series is the output.
  raisesOutOfMemory("HPFDLL in place", [&] { lib.HPFDLL(6, -1, series, series); });
  CHECK(arrays.snapshot() == before);
  raisesOutOfMemory("HPFDLLnoLambda", [&] { lib.HPFDLLnoLambda(0, -1, 0, block, series, output); });
  CHECK(arrays.snapshot() == before);
  raisesOutOfMemory("calculateQuillaneDll",
                    [&] { lib.calculateQuillaneDll(-1, 1, 1e-6, series, output); });
  CHECK(arrays.snapshot() == before);

  // The routines that obtain no storage of their own return normally and write nothing.
  lib.sigmaBands(-1, 1.0, 2.0, series, series, output, output, output, output);
  lib.sigma3Bands(-1, 1.0, 2.0, 3.0, series, series, output, output, output, output, output,
                  output);
  CHECK(arrays.snapshot() == before);

  // The library carries on: the same call gives the same bits as before the failures.
  lib.HPFDLL(6, 16, series, output);
  bool same = true;
  for (std::size_t i = 0; i < trendBefore.size(); ++i) {
    same = same && bitsOf(arrays.output[i]) == bitsOf(trendBefore[i]);
  }
  CHECK(same);
}

}  // namespace quillane::windows_host
