// The harmonic model's bindings beside harmonic_model: the toolkit's records as columns, and
// the fit with a method, its mean and its forecast (quillane._quillane.harmonic_fit).
#ifndef QUILLANE_PYTHON_HARMONIC_BINDINGS_H
#define QUILLANE_PYTHON_HARMONIC_BINDINGS_H

#include <pybind11/pybind11.h>

#include <vector>

#include "quillane_toolkit.h"

namespace quillane::python {

// {column name: new array} of the records, in the order of the table of harmonic_model.
pybind11::dict componentColumns(const std::vector<quillane_harmonic_component>& records);

void defineHarmonicBindings(pybind11::module_& module);

}  // namespace quillane::python

#endif  // QUILLANE_PYTHON_HARMONIC_BINDINGS_H
