// quillane._quillane.harmonic_fit(x, harmonics, tolerance, method, horizon) ->
// (model, forecast, mean, columns): quillane_harmonic_fit by method (0 iteration, 1 ml, 2 ml
// over the finite values), then quillane_harmonic_evaluate at N .. N + horizon - 1.
#include "harmonic_bindings.h"

#include <pybind11/numpy.h>

#include <cstdint>
#include <new>
#include <stdexcept>

#include "arguments.h"
#include "library_call.h"

namespace py = pybind11;

namespace quillane::python {

// Fits a harmonic model to a series and hands it to Python with its forecast, its mean and one
// array per field of the harmonics' records. harmonicFit checks the request, allocates the
// outputs, then runs the fit and the forecast in a single library call, the mean and records of
// the first feeding the second. componentColumns then turns the records into a dict of arrays, row
// h holding harmonic h; it touches Python objects, so it runs with the interpreter lock held.
py::dict componentColumns(const std::vector<quillane_harmonic_component>& records) {
  const auto rows = static_cast<py::ssize_t>(records.size());
  // Allocates a new array on each call and fills it with the one field that the given function
  // picks from each record.
  auto column = [&](auto field) {
    py::array_t<double> values(rows);
    for (py::ssize_t h = 0; h < rows; ++h) values.mutable_at(h) = field(records[h]);
    return values;
  };
  auto counts = [&](auto field) {
    py::array_t<std::int32_t> values(rows);
    for (py::ssize_t h = 0; h < rows; ++h) values.mutable_at(h) = field(records[h]);
    return values;
  };
  using Record = const quillane_harmonic_component&;
  py::dict columns;
  columns["frequency"] = column([](Record r) { return r.frequency; });
  columns["period"] = column([](Record r) { return r.period; });
  columns["offset"] = column([](Record r) { return r.offset; });
  columns["cos_amplitude"] = column([](Record r) { return r.cosAmplitude; });
  columns["sin_amplitude"] = column([](Record r) { return r.sinAmplitude; });
  columns["amplitude"] = column([](Record r) { return r.amplitude; });
  columns["phase"] = column([](Record r) { return r.phase; });
  columns["variance_share"] = column([](Record r) { return r.varianceShare; });
  columns["passes"] = counts([](Record r) { return r.passes; });
  columns["restart_passes"] = counts([](Record r) { return r.restartPasses; });
  py::array_t<bool> restarted(rows);
  for (py::ssize_t h = 0; h < rows; ++h) restarted.mutable_at(h) = records[h].restarted != 0;
  columns["restarted"] = restarted;
  return columns;
}

namespace {

py::tuple harmonicFit(const Series& x, std::int64_t harmonics, double tolerance,
                      std::int32_t method, std::int64_t horizon) {
  const std::int64_t length = lengthOf("x", x);
  // Must come before the casts below, which rely on the length and the number of harmonics fitting
  // 32 bits.
  enforce(contract::HarmonicRequest{length, harmonics, tolerance});
  // The horizon is not part of the shared request, so its range is checked here. A horizon of 0 is
  // allowed and gives an empty forecast.
  if (horizon < 0 || horizon > INT32_MAX) {
    throw py::value_error("horizon must be 0 <= horizon <= 2**31 - 1");
  }
  const auto count = static_cast<std::int32_t>(harmonics);
  const auto n = static_cast<std::int32_t>(length);
  const auto ahead = static_cast<std::int32_t>(horizon);
  py::array_t<double> model(n);
  py::array_t<double> forecast(ahead);
  std::vector<quillane_harmonic_component> records(static_cast<std::size_t>(count));
  double mean = 0.0;
  // The pointers are taken while the interpreter lock is held, so that the call below works on
  // plain memory only.
  const double* series = x.data();
  double* out = model.mutable_data();
  double* future = forecast.mutable_data();
  int status = QUILLANE_OK;
  callLibrary([&] {
    status = quillane_harmonic_fit(n, count, tolerance, method, series, out, &mean,
                                   records.data());
    // The forecast needs the mean and records of a successful fit. It starts at index n, just
    // after the series: 100 values and a horizon of 3 give the model at 100, 101 and 102.
    if (status == QUILLANE_OK) {
      status = quillane_harmonic_evaluate(mean, count, records.data(), n, ahead, future);
    }
    // Thrown inside the call so that callLibrary catches it and raises MemoryError once the lock
    // is held again; the check below therefore never sees this status.
    if (status == QUILLANE_ERROR_NO_MEMORY) throw std::bad_alloc();
  });
  if (status != QUILLANE_OK) {
    // The Python layer checks what the library would refuse; this is the library's word.
    throw py::value_error("the harmonic fit refused its arguments (too few finite values?)");
  }
  return py::make_tuple(model, forecast, mean, componentColumns(records));
}

}  // namespace

void defineHarmonicBindings(py::module_& module) {
  using py::arg;
  module.def("harmonic_fit", &harmonicFit, arg("x"), arg("harmonics"), arg("tolerance"),
             arg("method"), arg("horizon"));
}

}  // namespace quillane::python
