// The argument checks of the Python bindings, with messages in Python's own terms.
#include "arguments.h"

#include <cmath>
#include <string>

namespace py = pybind11;

namespace quillane::python {

std::int32_t checkedInteger(const char* name, std::int64_t value, std::int64_t lowest,
                            std::int64_t highest) {
  if (value < lowest) {
    throw py::value_error(std::string(name) + " must be at least " + std::to_string(lowest) +
                          ", got " + std::to_string(value));
  }
  if (value > highest) {
    throw py::value_error(std::string(name) + " must be at most " + std::to_string(highest) +
                          ", got " + std::to_string(value));
  }
  return static_cast<std::int32_t>(value);
}

std::int32_t checkedLength(const char* name, const Series& series, std::int64_t minimum) {
  if (series.ndim() != 1) {
    throw py::value_error(std::string(name) + " must be one-dimensional, got " +
                          std::to_string(series.ndim()) + " dimensions");
  }
  const std::int64_t length = series.shape(0);
  if (length < minimum) {
    throw py::value_error(std::string(name) + " must have at least " + std::to_string(minimum) +
                          (minimum == 1 ? " value" : " values") + ", got " +
                          std::to_string(length));
  }
  if (length > INT32_MAX) {
    throw py::value_error(std::string(name) + " has " + std::to_string(length) +
                          " values; at most " + std::to_string(INT32_MAX) + " are supported");
  }
  return static_cast<std::int32_t>(length);
}

void requireFinite(const char* name, const Series& series, std::int32_t begin, std::int32_t end) {
  const double* values = series.data();
  for (std::int32_t i = begin; i < end; ++i) {
    if (!std::isfinite(values[i])) {
      const std::string shown = std::isnan(values[i]) ? "nan" : values[i] > 0 ? "inf" : "-inf";
      throw py::value_error(std::string(name) + "[" + std::to_string(i) + "] is not finite (" +
                            shown + "); nan_policy='raise' accepts finite values only");
    }
  }
}

}  // namespace quillane::python
