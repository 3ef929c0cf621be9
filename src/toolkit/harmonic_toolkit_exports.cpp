// The harmonic toolkit's C function: the model of calculateQuillaneDll and, per harmonic, what
// the model builder found, turned into the quantities a reader wants (period, amplitude, phase,
// share of the variance explained).
#include <cstdint>
#include <vector>

#include "quillane_toolkit.h"

#include "frame/c_math.h"
#include "harmonic/harmonic_model.h"
#include "toolkit/toolkit_call.h"

namespace quillane {
namespace {

constexpr double twoPi = 6.283185307179586;

// Whether two arrays of the given sizes in bytes share a byte; compared as addresses, since the
// arrays need not belong to one object.
bool overlaps(const void* a, std::uintptr_t aBytes, const void* b, std::uintptr_t bBytes) {
  const auto first = reinterpret_cast<std::uintptr_t>(a);
  const auto second = reinterpret_cast<std::uintptr_t>(b);
  return first < second + bBytes && second < first + aBytes;
}

// The records of `harmonics` components overlap neither the series nor the model.
bool recordsApart(std::int32_t valueCount, std::int32_t harmonics, const double* series,
                  const double* model, const quillane_harmonic_component* components) {
  const auto values = static_cast<std::uintptr_t>(valueCount) * sizeof(double);
  const auto records = static_cast<std::uintptr_t>(harmonics) * sizeof(*components);
  return !overlaps(components, records, series, values) &&
         !overlaps(components, records, model, values);
}

// The most records a call can hold: their storage in bytes must fit a ptrdiff_t, or the
// vector holding them could not exist on a 32-bit system.
constexpr std::int32_t mostHarmonics() {
  constexpr std::uintmax_t fitting =
      static_cast<std::uintmax_t>(PTRDIFF_MAX) / sizeof(quillane::HarmonicTrace);
  return fitting > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(fitting);
}

double phaseOf(double a, double b, double amplitude) {
  if (amplitude == 0.0) return 0.0;
  double ratio = a / amplitude;
  if (ratio > 1.0) ratio = 1.0;
  if (ratio < -1.0) ratio = -1.0;
  const double angle = arcCosine(ratio);
  return b < 0.0 ? -angle : angle;
}

quillane_harmonic_component componentOf(const HarmonicTrace& trace) {
  const double a = trace.cosAmplitude, b = trace.sinAmplitude;
  const double amplitude = squareRoot(a * a + b * b);
  return {trace.frequency,
          twoPi / trace.frequency,
          trace.offset,
          a,
          b,
          amplitude,
          phaseOf(a, b, amplitude),
          trace.check.fit.explained / trace.check.fit.residualVariance,
          trace.check.passes,
          trace.check.restartPasses,
          trace.check.restarted ? 1 : 0,
          0};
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
      (series == nullptr || model == nullptr ||
       quillane::overlaps(series, static_cast<std::uintptr_t>(valueCount) * sizeof(double), model,
                          static_cast<std::uintptr_t>(valueCount) * sizeof(double)))) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  if (harmonics > 0 &&
      (components == nullptr ||
       !quillane::recordsApart(valueCount, harmonics, series, model, components))) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  // Records beyond what an address space can hold are working storage that cannot exist.
  if (harmonics > quillane::mostHarmonics()) return QUILLANE_ERROR_NO_MEMORY;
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
