// The trend filter's bindings (quillane._quillane.hp_block, hp_trend_many, ...), over the
// toolkit's C interface.
#ifndef QUILLANE_PYTHON_TREND_BINDINGS_H
#define QUILLANE_PYTHON_TREND_BINDINGS_H

#include <pybind11/pybind11.h>

namespace quillane::python {

void defineTrendBindings(pybind11::module_& module);

}  // namespace quillane::python

#endif  // QUILLANE_PYTHON_TREND_BINDINGS_H
