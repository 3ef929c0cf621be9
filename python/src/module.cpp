// The compiled half of the `quillane` package: one binding per routine, each taking float64
// arrays from the Python layer (quillane/_routines.py, quillane/_trend.py), checking every
// argument, allocating fresh outputs, and calling the library through its public headers with
// the interpreter lock released. Pandas, missing values and the documentation live in Python;
// the trend filter's bindings, over the toolkit, in trend_bindings.cpp.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "quillane.h"
#include "quillane_toolkit.h"

#include "arguments.h"
#include "harmonic_bindings.h"
#include "library_call.h"
#include "trend_bindings.h"

namespace py = pybind11;

namespace quillane::python {
namespace {

// A value the shared checks have bounded to the library's 32-bit arguments.
std::int32_t narrow(std::int64_t value) { return static_cast<std::int32_t>(value); }

py::array_t<double> harmonicModel(const Series& x, std::int64_t harmonics, double tolerance) {
  const std::int64_t length = lengthOf("x", x);
  enforce(contract::HarmonicRequest{length, harmonics, tolerance});
  const std::int32_t count = narrow(harmonics);
  const std::int32_t n = narrow(length);
  py::array_t<double> model(n);
  const double* series = x.data();
  double* out = model.mutable_data();
  callLibrary([&] { calculateQuillaneDll(n, count, tolerance, series, out); });
  return model;
}

// The model of harmonic_model and, per harmonic, the toolkit's record as columns of new arrays:
// (model, {column name: array}).
py::tuple harmonicComponents(const Series& x, std::int64_t harmonics, double tolerance) {
  const std::int64_t length = lengthOf("x", x);
  enforce(contract::HarmonicRequest{length, harmonics, tolerance});
  const std::int32_t count = narrow(harmonics);
  const std::int32_t n = narrow(length);
  py::array_t<double> model(n);
  std::vector<quillane_harmonic_component> records(static_cast<std::size_t>(count));
  const double* series = x.data();
  double* out = model.mutable_data();
  callLibrary([&] {
    if (quillane_harmonic_components(n, count, tolerance, series, out, records.data()) !=
        QUILLANE_OK) {
      throw std::bad_alloc();  // the arguments were checked above: only the storage can fail
    }
  });
  return py::make_tuple(model, componentColumns(records));
}

// A pair of new arrays (upper, lower) for each factor, in the order of the factors.
py::list sigmaBandPairs(const Series& x, const Series& centre, const std::vector<double>& factors) {
  const std::int64_t length = lengthOf("x", x);
  enforce(contract::BandsRequest{length, lengthOf("centre", centre), factors});
  const std::int32_t n = narrow(length);
  std::vector<py::array_t<double>> bands;
  for (std::size_t i = 0; i < 2 * factors.size(); ++i) {
    bands.emplace_back(n);
  }
  std::vector<double*> out;
  for (auto& band : bands) {
    out.push_back(band.mutable_data());
  }
  const double* series = x.data();
  const double* line = centre.data();
  callLibrary([&] {
    if (factors.size() == 2) {
      sigmaBands(n, factors[0], factors[1], series, line, out[0], out[1], out[2], out[3]);
    } else {
      sigma3Bands(n, factors[0], factors[1], factors[2], series, line, out[0], out[1], out[2],
                  out[3], out[4], out[5]);
    }
  });
  py::list pairs;
  for (std::size_t p = 0; p < factors.size(); ++p) {
    pairs.append(py::make_tuple(bands[2 * p], bands[2 * p + 1]));
  }
  return pairs;
}

// The fit over x[first .. first + span] in an array as long as x, NaN outside the segment.
py::array_t<double> polyFit(const Series& x, std::int64_t degree, std::int64_t first,
                            std::optional<std::int64_t> span) {
  const contract::RegressionRequest request{lengthOf("x", x), degree, first, span};
  enforce(request);
  const std::int32_t n = narrow(request.valueCount);
  const std::int32_t order = narrow(degree);
  const std::int32_t start = narrow(first);
  const std::int32_t width = narrow(contract::spanOf(request));
  py::array_t<double> fitted(n);
  double* out = fitted.mutable_data();
  for (std::int32_t i = 0; i < n; ++i) {
    out[i] = std::numeric_limits<double>::quiet_NaN();
  }
  const double* series = x.data();
  callLibrary([&] { iRegrV1(width, start, order, series, out); });
  return fitted;
}

}  // namespace
}  // namespace quillane::python

PYBIND11_MODULE(_quillane, module) {
  using namespace quillane::python;
  using py::arg;
  module.doc() = "Bindings of the Quillane library; use the functions of the quillane package.";
  module.attr("library_version") = QUILLANE_VERSION_STRING;
  defineTrendBindings(module);
  defineHarmonicBindings(module);
  module.def("harmonic_model", &harmonicModel, arg("x"), arg("harmonics"), arg("tolerance"));
  module.def("harmonic_components", &harmonicComponents, arg("x"), arg("harmonics"),
             arg("tolerance"));
  module.def("sigma_bands", &sigmaBandPairs, arg("x"), arg("centre"), arg("factors"));
  module.def("poly_fit", &polyFit, arg("x"), arg("degree"), arg("first"), arg("span"));
}
