// A long library call that Ctrl-C can stop: the toolkit asks keepGoing between the passes of
// its iteration (milliseconds apart); at most every 50 ms that takes the interpreter lock and
// runs Python's pending signal handlers. A handler that raises (KeyboardInterrupt) stops the
// call, which then writes nothing, and its exception is raised once the call has returned.
// Signal handlers run only on the main thread, so calls from other threads run to their end.
#ifndef QUILLANE_PYTHON_INTERRUPTIBLE_H
#define QUILLANE_PYTHON_INTERRUPTIBLE_H

#include <Python.h>
#include <pybind11/pybind11.h>

#include <chrono>

#include "quillane_toolkit.h"

namespace quillane::python {

class Interruption {
 public:
  static int QUILLANE_TOOLKIT_CALL keepGoing(void* context) {
    auto* self = static_cast<Interruption*>(context);
    const auto now = std::chrono::steady_clock::now();
    if (now < self->nextLook_) return 1;
    self->nextLook_ = now + std::chrono::milliseconds(50);
    pybind11::gil_scoped_acquire locked;
    if (PyErr_CheckSignals() == 0) return 1;
    self->raised_ = true;  // the exception stays set on this thread until it is raised
    return 0;
  }

  // After the call: raises the exception of a handler that stopped it.
  void raiseIfStopped(int status) const {
    if (status == QUILLANE_STOPPED && raised_) throw pybind11::error_already_set();
  }

 private:
  std::chrono::steady_clock::time_point nextLook_ = std::chrono::steady_clock::now();
  bool raised_ = false;
};

}  // namespace quillane::python

#endif  // QUILLANE_PYTHON_INTERRUPTIBLE_H
