// How a toolkit function ends: with a status, never with an exception. The body returns
// QUILLANE_OK or a refusal; the failures it can raise all come from obtaining its working
// storage (std::bad_alloc, std::length_error for a size beyond what a container can hold) and
// become QUILLANE_ERROR_NO_MEMORY after the storage has been released (nothing has been
// written by then: storage is obtained before the first write). Any other exception is caught
// the same way, so that none crosses the C boundary.
#ifndef QUILLANE_TOOLKIT_TOOLKIT_CALL_H
#define QUILLANE_TOOLKIT_TOOLKIT_CALL_H

#include <utility>

#include "quillane_toolkit.h"

namespace quillane {

template <class Body>
int runToolkit(Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    return QUILLANE_ERROR_NO_MEMORY;
  }
}

}  // namespace quillane

#endif  // QUILLANE_TOOLKIT_TOOLKIT_CALL_H
