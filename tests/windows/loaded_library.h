// Quillane.dll as a Windows host sees it: loaded with LoadLibrary, the seven routines looked up by
// name and called the way a host compiled by any compiler calls them. On 32-bit x86 every call
// goes through the stack-measuring thunk and is checked to have removed its whole argument block
// (the callee-clean-up convention); on 64-bit Windows there is the one platform convention.
#ifndef QUILLANE_TESTS_WINDOWS_LOADED_LIBRARY_H
#define QUILLANE_TESTS_WINDOWS_LOADED_LIBRARY_H

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "check.h"

namespace quillane::windows_host {

struct ExportEntry {
  const char* name;
  WORD ordinal;
  std::uint32_t argumentBytes;  // the block a 32-bit callee removes
};

// In ascending byte order of the names, which is the order of the ordinals: the library's
// export list (src/frame/exports.txt), as generated at configure time.
inline constexpr ExportEntry exportTable[] = {
#include "quillane.inc"
};

#if defined(__i386__)
inline constexpr bool stackIsMeasured = true;
extern "C" std::uint32_t callMeasuringStack(const void* routine, const void* argumentBlock,
                                            std::uint32_t blockBytes);
#else
inline constexpr bool stackIsMeasured = false;
#endif

// Calls `routine` with `args`; on 32-bit x86 returns the bytes it removed from the stack (the
// block is laid out as a 32-bit host pushes it: 4 bytes per 32-bit integer or address, 8 per
// double or 64-bit integer (low half lowest), first argument lowest); elsewhere returns 0.
template <class... Args>
std::uint32_t callRoutine(FARPROC routine, Args... args) {
  static_assert(((std::is_same_v<Args, std::int32_t> || std::is_same_v<Args, std::int64_t> ||
                  std::is_same_v<Args, double> || std::is_pointer_v<Args>) && ...),
                "exports take 32- and 64-bit integers, doubles and addresses");
#if defined(__i386__)
  constexpr std::uint32_t blockBytes = (0u + ... + static_cast<std::uint32_t>(sizeof(Args)));
  unsigned char block[blockBytes > 0 ? blockBytes : 1];
  std::uint32_t offset = 0;
  ((std::memcpy(block + offset, &args, sizeof(Args)), offset += sizeof(Args)), ...);
  return callMeasuringStack(reinterpret_cast<const void*>(routine), block, blockBytes);
#else
  reinterpret_cast<void (*)(Args...)>(reinterpret_cast<void*>(routine))(args...);
  return 0;
#endif
}

class LoadedLibrary {
 public:
  explicit LoadedLibrary(const char* path) : module_(LoadLibraryA(path)) {}
  ~LoadedLibrary() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  HMODULE module() const { return module_; }
  FARPROC byName(const char* name) const { return GetProcAddress(module_, name); }
  FARPROC byOrdinal(WORD ordinal) const {
    return GetProcAddress(module_, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(ordinal)));
  }

  // The seven routines, each call checked for its stack clean-up.
  void prepareHPFDLL(std::int32_t period, double* block) const {
    call(4, period, block);
  }
  void HPFDLL(std::int32_t period, std::int32_t n, const double* series, double* trend) const {
    call(0, period, n, series, trend);
  }
  void HPFDLLnoLambda(std::int32_t ignored, std::int32_t n, std::int32_t first,
                      const double* block, const double* series, double* trend) const {
    call(1, ignored, n, first, block, series, trend);
  }
  void calculateQuillaneDll(std::int32_t n, std::int32_t harmonics, double tolerance,
                            const double* series, double* model) const {
    call(2, n, harmonics, tolerance, series, model);
  }
  void iRegrV1(std::int32_t span, std::int32_t first, std::int32_t degree, const double* series,
               double* fitted) const {
    call(3, span, first, degree, series, fitted);
  }
  void sigma3Bands(std::int32_t n, double f1, double f2, double f3, const double* series,
                   const double* centre, double* u1, double* l1, double* u2, double* l2,
                   double* u3, double* l3) const {
    call(5, n, f1, f2, f3, series, centre, u1, l1, u2, l2, u3, l3);
  }
  void sigmaBands(std::int32_t n, double f1, double f2, const double* series,
                  const double* centre, double* u1, double* l1, double* u2, double* l2) const {
    call(6, n, f1, f2, series, centre, u1, l1, u2, l2);
  }

 private:
  template <class... Args>
  void call(int entry, Args... args) const {
    const std::uint32_t removed = callRoutine(byName(exportTable[entry].name), args...);
    if (stackIsMeasured && removed != exportTable[entry].argumentBytes) {
      std::printf("%s removed %u bytes of its %u-byte argument block\n", exportTable[entry].name,
                  static_cast<unsigned>(removed),
                  static_cast<unsigned>(exportTable[entry].argumentBytes));
      CHECK(removed == exportTable[entry].argumentBytes);
    }
  }

  HMODULE module_;
};

}  // namespace quillane::windows_host

#endif  // QUILLANE_TESTS_WINDOWS_LOADED_LIBRARY_H
