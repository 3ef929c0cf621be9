// The harmonic toolkit's C function: the model of calculateQuillaneDll and, per harmonic, what
// the model builder found, turned into the quantities a reader wants (period, amplitude, phase,
// share of the variance explained).
#include <cstdint>
#include <vector>

#include "quillane_toolkit.h"

#include "toolkit/harmonic_record.h"
#include "toolkit/toolkit_call.h"

namespace quillane {
namespace {

// Whether two arrays of `count` doubles share an element; compared as addresses, since the
// arrays need not belong to one object.
bool overlaps(const double* a, const double* b, std::int32_t count) {
  const auto first = reinterpret_cast<std::uintptr_t>(a);
  const auto second = reinterpret_cast<std::uintptr_t>(b);
  const auto bytes = static_cast<std::uintptr_t>(count) * sizeof(double);
  return first < second + bytes && second < first + bytes;
}

}  // namespace
}  // namespace quillane

extern "C" {

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_harmonic_components(
    std::int32_t valueCount, std::int32_t harmonics, double tolerance, const double* series,
    double* model, quillane_harmonic_component* components) {
  if (valueCount < 0 || harmonics < 0 || (harmonics > 0 && valueCount < 2)) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  if (valueCount > 0 &&
      (series == nullptr || model == nullptr || quillane::overlaps(series, model, valueCount))) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  if (harmonics > 0 && components == nullptr) return QUILLANE_ERROR_ARGUMENT;
  return quillane::runToolkit([&] {
    std::vector<quillane::HarmonicTrace> traces(static_cast<std::size_t>(harmonics));
    quillane::buildHarmonicModel(valueCount, harmonics, tolerance, series, model, traces.data());
    for (std::size_t h = 0; h < traces.size(); ++h) {
      components[h] = quillane::componentOf(traces[h]);
    }
    return QUILLANE_OK;
  });
}

}  // extern "C"
