// The version record read back with the system's version-information functions: fixed file
// and product versions from the project version, a DLL file type, US English with code page
// 1252, and every string entry.
#include <cstdio>
#include <cstring>
#include <vector>

#include "host_checks.h"
#include "quillane_version.h"

namespace quillane::windows_host {

// Finds the loaded library's own file, copies its version record into one buffer and compares the
// fixed fields, the translation pair and the strings with the expected values. The early steps
// return on failure because everything after them reads that buffer. From there on the groups are
// checked independently, so a mismatch in one still lets the others report.
void checkVersionRecord(const LoadedLibrary& lib) {
  char path[MAX_PATH];
  if (!CHECK(GetModuleFileNameA(lib.module(), path, sizeof path) > 0)) return;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  if (!CHECK(size > 0)) return;
  // The pointers fixed, translation and text below point into this buffer, so it must stay alive
  // and keep its size until the last check.
  std::vector<unsigned char> record(size);
  if (!CHECK(GetFileVersionInfoA(path, 0, size, record.data()))) return;

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (CHECK(VerQueryValueA(record.data(), "\\", reinterpret_cast<void**>(&fixed), &length) &&
            length >= sizeof *fixed)) {
    constexpr DWORD high = (QUILLANE_VERSION_MAJOR << 16) | QUILLANE_VERSION_MINOR;
    constexpr DWORD low = (QUILLANE_VERSION_PATCH << 16) | QUILLANE_VERSION_TWEAK;
    static_assert(high == 0x00010000 && low == 0x00010006, "the record says 1.0.1.6");
    CHECK(fixed->dwSignature == 0xFEEF04BD);
    CHECK(fixed->dwFileVersionMS == high && fixed->dwFileVersionLS == low);
    CHECK(fixed->dwProductVersionMS == high && fixed->dwProductVersionLS == low);
    CHECK(fixed->dwFileType == VFT_DLL);
  }

  const WORD* translation = nullptr;
  if (CHECK(VerQueryValueA(record.data(), "\\VarFileInfo\\Translation",
                           reinterpret_cast<void**>(const_cast<WORD**>(&translation)), &length) &&
            length == 2 * sizeof(WORD))) {
    CHECK(translation[0] == 0x0409 && translation[1] == 1252);
  }

  struct Entry {
    const char* key;
    const char* value;
  };
  const Entry entries[] = {
      {"FileDescription", "Quillane core"},     {"ProductName", "Quillane core"},
      {"InternalName", "Quillane.dll"},          {"OriginalFilename", "Quillane.dll"},
      {"FileVersion", QUILLANE_VERSION_STRING}, {"ProductVersion", QUILLANE_VERSION_STRING},
  };
  for (const Entry& entry : entries) {
    char query[128];
    // The block name is the translation pair in hex: 0409 for the language, then 04E4, which is
    // 1252, for the code page.
    std::snprintf(query, sizeof query, "\\StringFileInfo\\040904E4\\%s", entry.key);
    char* text = nullptr;
    const bool found = VerQueryValueA(record.data(), query, reinterpret_cast<void**>(&text), &length);
    if (!CHECK(found && text != nullptr && std::strcmp(text, entry.value) == 0)) {
      std::printf("  %s is \"%s\", expected \"%s\"\n", entry.key, found && text ? text : "(none)",
                  entry.value);
    }
  }
}

}  // namespace quillane::windows_host
