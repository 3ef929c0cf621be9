// The Windows test host: `quillane_windows_host <check> <path of Quillane.dll> [reference]`, or
// `quillane_windows_host toolkit <path of QuillaneToolkit.dll> <path of Quillane.dll>`.
// Exit status: the number of failed checks (0 is success), or 100 when it cannot start.
#include <cstdio>
#include <cstring>

#include "host_checks.h"

int main(int argc, char** argv) {
  using namespace quillane::windows_host;
  if (argc < 3) {
    std::printf("usage: %s exports|stack|cases|out-of-memory|version <Quillane.dll> [reference]\n"
                "       %s toolkit <QuillaneToolkit.dll> <Quillane.dll>\n",
                argv[0], argv[0]);
    return 100;
  }
  const char* check = argv[1];
  const char* libraryPath = argv[2];
  if (std::strcmp(check, "cases") == 0) {
    checkCases(libraryPath, argc > 3 ? argv[3] : nullptr);
  } else if (std::strcmp(check, "toolkit") == 0) {
    checkToolkit(libraryPath, argc > 3 ? argv[3] : "Quillane.dll");
  } else {
    const LoadedLibrary lib(libraryPath);
    if (lib.module() == nullptr) {
      std::printf("LoadLibrary(%s) failed: error %lu\n", libraryPath,
                  static_cast<unsigned long>(GetLastError()));
      return 100;
    }
    if (std::strcmp(check, "exports") == 0) {
      checkExports(lib);
    } else if (std::strcmp(check, "stack") == 0) {
      checkStackCleanUp(lib);
    } else if (std::strcmp(check, "out-of-memory") == 0) {
      checkOutOfMemory(lib);
    } else if (std::strcmp(check, "version") == 0) {
      checkVersionRecord(lib);
    } else {
      std::printf("unknown check %s\n", check);
      return 100;
    }
  }
  std::printf("%s: %d failure(s)\n", check, failureCount());
  return failureCount() < 100 ? failureCount() : 99;
}
