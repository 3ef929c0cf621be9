// The exported surface as a host finds it: each name and each ordinal resolves to the right
// routine, and the export directory holds these seven names and nothing else.
#include <cstring>

#include "host_checks.h"

namespace quillane::windows_host {
namespace {

// The module handle is the address at which the image is mapped, so the DOS header lies there and
// e_lfanew leads on to the NT headers. The addresses stored in the image are relative to that
// base. The module must not be null, since its headers are read straight away.
const IMAGE_EXPORT_DIRECTORY* exportDirectory(HMODULE module) {
  const auto* base = reinterpret_cast<const unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& entry =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  // Zero means that the image has no export directory; adding it to the base would pass the DOS
  // header off as one.
  if (entry.VirtualAddress == 0) return nullptr;
  return reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
}

}  // namespace

// Works in two passes. Lookups confirm the expected names but cannot reveal an extra one, so the
// second pass reads the directory itself.
void checkExports(const LoadedLibrary& lib) {
  for (const ExportEntry& entry : exportTable) {
    const FARPROC byName = lib.byName(entry.name);
    const FARPROC byOrdinal = lib.byOrdinal(entry.ordinal);
    if (!CHECK(byName != nullptr && byOrdinal == byName)) {
      std::printf("  %s: by name %p, by ordinal %u %p\n", entry.name,
                  reinterpret_cast<void*>(byName), entry.ordinal,
                  reinterpret_cast<void*>(byOrdinal));
    }
  }
  // Decorated forms must not resolve: hosts look up the plain names only.
  CHECK(lib.byName("HPFDLL@16") == nullptr);
  CHECK(lib.byName("_HPFDLL@16") == nullptr);
  CHECK(lib.byName("_HPFDLL") == nullptr);
  CHECK(lib.byOrdinal(8) == nullptr);

  const IMAGE_EXPORT_DIRECTORY* directory = exportDirectory(lib.module());
  if (!CHECK(directory != nullptr)) return;
  const auto* base = reinterpret_cast<const unsigned char*>(lib.module());
  const auto* names = reinterpret_cast<const DWORD*>(base + directory->AddressOfNames);
  // Each entry is an index into `functions`, not an ordinal: the ordinal is the index plus Base,
  // so with Base 1 index 0 is ordinal 1.
  const auto* nameOrdinals = reinterpret_cast<const WORD*>(base + directory->AddressOfNameOrdinals);
  const auto* functions = reinterpret_cast<const DWORD*>(base + directory->AddressOfFunctions);
  constexpr DWORD exportCount = sizeof exportTable / sizeof exportTable[0];
  CHECK(std::strcmp(reinterpret_cast<const char*>(base + directory->Name), "Quillane.dll") == 0);
  CHECK(directory->Base == 1);
  CHECK(directory->NumberOfFunctions == exportCount);
  // The loop reads exportCount names, so a directory with fewer must not reach it.
  if (!CHECK(directory->NumberOfNames == exportCount)) return;
  for (DWORD i = 0; i < exportCount; ++i) {
    const char* name = reinterpret_cast<const char*>(base + names[i]);
    const DWORD ordinal = nameOrdinals[i] + directory->Base;
    if (!CHECK(std::strcmp(name, exportTable[i].name) == 0 && ordinal == exportTable[i].ordinal)) {
      std::printf("  name %lu is %s at ordinal %lu\n", static_cast<unsigned long>(i), name,
                  static_cast<unsigned long>(ordinal));
    }
    CHECK(reinterpret_cast<FARPROC>(base + functions[nameOrdinals[i]]) ==
          lib.byName(exportTable[i].name));
  }
}

}  // namespace quillane::windows_host
