// The harmonic toolkit's C function: the model of calculateQuillaneDll and, per harmonic, what
// the model builder found, turned into the quantities a reader wants (period, amplitude, phase,
// share of the variance explained).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "quillane_toolkit.h"

#include "harmonic/harmonic_model.h"
#include "toolkit/harmonic_record.h"
#include "toolkit/toolkit_call.h"

namespace quillane {
namespace {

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

// QUILLANE_OK when the arguments keep to the contract, else the refusal.
int argumentStatus(std::int32_t valueCount, std::int32_t harmonics, const double* series,
                   const double* model, const quillane_harmonic_component* components) {
  if (valueCount < 0 || harmonics < 0 || (harmonics > 0 && valueCount < 2)) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  const auto values = static_cast<std::uintptr_t>(valueCount) * sizeof(double);
  if (valueCount > 0 &&
      (series == nullptr || model == nullptr || overlaps(series, values, model, values))) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  if (harmonics > 0 && components == nullptr) return QUILLANE_ERROR_ARGUMENT;
  // Records beyond what an address space can hold are working storage that cannot exist (and
  // their extent could not be compared with the other arrays').
  if (harmonics > mostHarmonics()) return QUILLANE_ERROR_NO_MEMORY;
  if (harmonics > 0 && !recordsApart(valueCount, harmonics, series, model, components)) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  return QUILLANE_OK;
}

// The host's keepGoing as the model's poll.
struct HostPoll {
  quillane_keep_going keepGoing;
  void* context;
};

bool hostAsksToStop(void* poll) {
  const auto* host = static_cast<const HostPoll*>(poll);
  return host->keepGoing(host->context) == 0;
}

// The model and its records, written only once all is done: with a poll the model is built in
// storage of its own, so that a stop leaves the caller's model as it was.
int components(std::int32_t valueCount, std::int32_t harmonics, double tolerance,
               const double* series, double* model, quillane_harmonic_component* records,
               const HostPoll* host) {
  const int refusal = argumentStatus(valueCount, harmonics, series, model, records);
  if (refusal != QUILLANE_OK) return refusal;
  return runToolkit([&] {
    std::vector<HarmonicTrace> traces(static_cast<std::size_t>(harmonics));
    if (host == nullptr) {
      buildHarmonicModel(valueCount, harmonics, tolerance, series, model, traces.data());
    } else {
      std::vector<double> built(static_cast<std::size_t>(valueCount));
      const HarmonicPoll poll{hostAsksToStop, const_cast<HostPoll*>(host)};
      try {
        buildHarmonicModel(valueCount, harmonics, tolerance, series, built.data(), traces.data(),
                           {}, &poll);
      } catch (const HarmonicStopped&) {
        return QUILLANE_STOPPED;
      }
      std::copy(built.begin(), built.end(), model);
    }
    for (std::size_t h = 0; h < traces.size(); ++h) records[h] = componentOf(traces[h]);
    return QUILLANE_OK;
  });
}

}  // namespace
}  // namespace quillane

extern "C" {

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_harmonic_components(
    std::int32_t valueCount, std::int32_t harmonics, double tolerance, const double* series,
    double* model, quillane_harmonic_component* components) {
  return quillane::components(valueCount, harmonics, tolerance, series, model, components,
                              nullptr);
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_harmonic_components_polled(
    std::int32_t valueCount, std::int32_t harmonics, double tolerance, const double* series,
    double* model, quillane_harmonic_component* components, quillane_keep_going keepGoing,
    void* context) {
  if (keepGoing == nullptr) {
    return quillane::components(valueCount, harmonics, tolerance, series, model, components,
                                nullptr);
  }
  const quillane::HostPoll host{keepGoing, context};
  return quillane::components(valueCount, harmonics, tolerance, series, model, components, &host);
}

}  // extern "C"

