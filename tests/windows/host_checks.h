// The Windows host's groups of checks, each run by its own command (one CTest test each).
#ifndef QUILLANE_TESTS_WINDOWS_HOST_CHECKS_H
#define QUILLANE_TESTS_WINDOWS_HOST_CHECKS_H

#include "check.h"
#include "loaded_library.h"

namespace quillane::windows_host {

void checkExports(const LoadedLibrary& lib);
void checkStackCleanUp(const LoadedLibrary& lib);
// referencePath: the Linux results of the same cases, or nullptr when there are none.
void checkCases(const char* libraryPath, const char* referencePath);
void checkOutOfMemory(const LoadedLibrary& lib);
void checkVersionRecord(const LoadedLibrary& lib);
// QuillaneToolkit.dll, with Quillane.dll to hold its results to.
void checkToolkit(const char* toolkitPath, const char* corePath);

}  // namespace quillane::windows_host

#endif  // QUILLANE_TESTS_WINDOWS_HOST_CHECKS_H
