// How a toolkit function ends: with a status, never with an exception. The body returns
// QUILLANE_OK or a refusal; the one failure it can raise, std::bad_alloc from its working
// storage, becomes QUILLANE_ERROR_NO_MEMORY after the storage has been released (nothing has
// been written by then: storage is obtained before the first write).
#ifndef QUILLANE_TOOLKIT_TOOLKIT_CALL_H
#define QUILLANE_TOOLKIT_TOOLKIT_CALL_H

#include <new>
#include <utility>

#include "quillane_toolkit.h"

namespace quillane {

template <class Body>
int runToolkit(Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const std::bad_alloc&) {
    return QUILLANE_ERROR_NO_MEMORY;
  }
}

}  // namespace quillane

#endif  // QUILLANE_TOOLKIT_TOOLKIT_CALL_H
