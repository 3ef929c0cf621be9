// How the bindings call into the library: with the interpreter lock released, so that Python
// threads run library calls in parallel, and with the library's one failure, std::bad_alloc
// from its working storage, turned into Python's MemoryError once the lock is held again.
//
// Everything the call touches (the input buffers, the freshly allocated outputs) is owned by
// the calling frame and stays alive while the lock is released; no Python object is used
// inside the call.
#ifndef QUILLANE_PYTHON_LIBRARY_CALL_H
#define QUILLANE_PYTHON_LIBRARY_CALL_H

#include <Python.h>
#include <pybind11/pybind11.h>

#include <new>
#include <string>
#include <utility>

#include "quillane_toolkit.h"

#include "contract/missing_values.h"

namespace quillane::python {

template <class Call>
void callLibrary(Call&& call) {
  bool outOfMemory = false;
  {
    pybind11::gil_scoped_release released;
    try {
      std::forward<Call>(call)();
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    }
  }
  if (outOfMemory) {
    PyErr_SetString(PyExc_MemoryError, "the library could not obtain its working storage");
    throw pybind11::error_already_set();
  }
}

// A toolkit status as Python sees it: MemoryError for the working storage, ValueError for a
// refusal (the bindings check their arguments first, so a refusal is a fault of theirs).
inline void raiseForToolkitStatus(int status) {
  switch (status) {
    case QUILLANE_OK:
      return;
    case QUILLANE_ERROR_NO_MEMORY:
      PyErr_SetString(PyExc_MemoryError, "the library could not obtain its working storage");
      throw pybind11::error_already_set();
    default:
      throw pybind11::value_error(contract::statusMessage(status));
  }
}

}  // namespace quillane::python

#endif  // QUILLANE_PYTHON_LIBRARY_CALL_H
