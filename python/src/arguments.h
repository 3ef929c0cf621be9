// The argument checks of the Python bindings. Each raises ValueError with a plain message
// before the library is called, so an out-of-contract call never reaches a routine that would
// read or write outside an array or compute from a meaningless argument.
#ifndef QUILLANE_PYTHON_ARGUMENTS_H
#define QUILLANE_PYTHON_ARGUMENTS_H

#include <pybind11/numpy.h>

#include <cstdint>

namespace quillane::python {

// A one-dimensional series of doubles in C order. The Python layer hands over arrays that
// already are contiguous float64, which this type takes without a copy.
using Series = pybind11::array_t<double, pybind11::array::c_style | pybind11::array::forcecast>;

// `value` as a 32-bit argument, when lowest <= value <= highest.
std::int32_t checkedInteger(const char* name, std::int64_t value, std::int64_t lowest,
                            std::int64_t highest = INT32_MAX);

// The length of a one-dimensional series that has at least `minimum` values and whose indices
// the library's 32-bit arguments can reach.
std::int32_t checkedLength(const char* name, const Series& series, std::int64_t minimum);

// Raises, naming the first index in [begin, end) whose value is an infinity or NaN.
void requireFinite(const char* name, const Series& series, std::int32_t begin, std::int32_t end);

}  // namespace quillane::python

#endif  // QUILLANE_PYTHON_ARGUMENTS_H
