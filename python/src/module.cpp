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
#include "interruptible.h"
#include "library_call.h"
#include "realtime_bindings.h"
#include "trend_bindings.h"

namespace py = pybind11;

namespace quillane::python {
namespace {

// A value the shared checks have bounded to the library's 32-bit arguments.
std::int32_t narrow(std::int64_t value) { return static_cast<std::int32_t>(value); }

// The model of calculateQuillaneDll, to the bit, through the toolkit's stoppable call; the
// records of its harmonics into `records`. Ctrl-C stops it (interruptible.h).
void buildModel(const Series& x, std::int32_t count, double tolerance, double* out,
                std::vector<quillane_harmonic_component>& records) {
  const auto n = static_cast<std::int32_t>(x.size());
  const double* series = x.data();
  Interruption interruption;
  int status = QUILLANE_OK;
  callLibrary([&] {
    status = quillane_harmonic_components_polled(n, count, tolerance, series, out, records.data(),
                                                 Interruption::keepGoing, &interruption);
    // The arguments were checked before: only the storage can fail, unless it was stopped.
    if (status != QUILLANE_OK && status != QUILLANE_STOPPED) throw std::bad_alloc();
  });
  interruption.raiseIfStopped(status);
}

py::array_t<double> harmonicModel(const Series& x, std::int64_t harmonics, double tolerance) {
  const std::int64_t length = lengthOf("x", x);
  enforce(contract::HarmonicRequest{length, harmonics, tolerance});
  const std::int32_t count = narrow(harmonics);
  py::array_t<double> model(narrow(length));
  std::vector<quillane_harmonic_component> records(static_cast<std::size_t>(count));
  buildModel(x, count, tolerance, model.mutable_data(), records);
  return model;
}

// The model of harmonic_model and, per harmonic, the toolkit's record as columns of new arrays:
// (model, {column name: array}).
py::tuple harmonicComponents(const Series& x, std::int64_t harmonics, double tolerance) {
  const std::int64_t length = lengthOf("x", x);
  enforce(contract::HarmonicRequest{length, harmonics, tolerance});
  const std::int32_t count = narrow(harmonics);
  py::array_t<double> model(narrow(length));
  std::vector<quillane_harmonic_component> records(static_cast<std::size_t>(count));
  buildModel(x, count, tolerance, model.mutable_data(), records);
  return py::make_tuple(model, componentColumns(records));
}

// A pair of new arrays (upper, lower) for each factor, in the order of the factors.
py::list sigmaBandPairs(const Series& x, const Series& centre, const std::vector<double>& factors) {
  const std::int64_t length = lengthOf("x", x);
  enforce(contract::BandsRequest{length, lengthOf("centre", centre), factors});
  const std::int32_t n = narrow(length);
  // Up to three pairs; one whose factor is 0 (or absent) is drawn by no one, its arrays never
  // touched, and left out of the result.
  double given[3] = {0.0, 0.0, 0.0};
  for (std::size_t p = 0; p < factors.size(); ++p) given[p] = factors[p];
  std::vector<py::array_t<double>> bands;
  double* out[6] = {};
  for (std::size_t p = 0; p < 3; ++p) {
    if (!(given[p] > 0.0)) continue;
    bands.emplace_back(n);
    out[2 * p] = bands.back().mutable_data();
    bands.emplace_back(n);
    out[2 * p + 1] = bands.back().mutable_data();
  }
  const double* series = x.data();
  const double* line = centre.data();
  callLibrary([&] {
    sigma3Bands(n, given[0], given[1], given[2], series, line, out[0], out[1], out[2], out[3],
                out[4], out[5]);
  });
  py::list pairs;
  for (std::size_t p = 0; 2 * p < bands.size(); ++p) {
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
  defineRealtimeBindings(module);
  defineHarmonicBindings(module);
  module.def("harmonic_model", &harmonicModel, arg("x"), arg("harmonics"), arg("tolerance"));
  module.def("harmonic_components", &harmonicComponents, arg("x"), arg("harmonics"),
             arg("tolerance"));
  module.def("sigma_bands", &sigmaBandPairs, arg("x"), arg("centre"), arg("factors"));
  module.def("poly_fit", &polyFit, arg("x"), arg("degree"), arg("first"), arg("span"));
}
