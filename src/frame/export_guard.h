// How an exported routine's one failure, std::bad_alloc from its working storage, reaches the
// host. The working storage has been released and no caller array written by the time the
// exception leaves the routine's body.
//
// Elsewhere the C++ exception itself propagates through the call. On Windows a C++ exception
// object of this compiler's runtime cannot be caught by a host built with another compiler, so
// there it is turned into a structured exception raised inside the call (STATUS_NO_MEMORY),
// which every Windows host can catch with the platform's structured exception handling.
#ifndef QUILLANE_FRAME_EXPORT_GUARD_H
#define QUILLANE_FRAME_EXPORT_GUARD_H

#include <new>
#include <utility>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace quillane {

template <class Body>
void runExport(Body&& body) {
#if defined(_WIN32)
  bool outOfMemory = false;
  try {
    std::forward<Body>(body)();
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  // Raised after the handler has finished, so the C++ exception object is already destroyed.
  if (outOfMemory) {
    RaiseException(STATUS_NO_MEMORY, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  }
#else
  std::forward<Body>(body)();
#endif
}

}  // namespace quillane

#endif  // QUILLANE_FRAME_EXPORT_GUARD_H
