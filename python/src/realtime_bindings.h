// The real-time indicators' bindings: rolling bands, the regression channel and the streaming
// states, over the toolkit.
#ifndef QUILLANE_PYTHON_REALTIME_BINDINGS_H
#define QUILLANE_PYTHON_REALTIME_BINDINGS_H

#include <pybind11/pybind11.h>

namespace quillane::python {

void defineRealtimeBindings(pybind11::module_& module);

}  // namespace quillane::python

#endif  // QUILLANE_PYTHON_REALTIME_BINDINGS_H
