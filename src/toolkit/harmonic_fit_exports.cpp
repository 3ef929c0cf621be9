// The harmonic model with a choice of method, and its evaluation at any run of indices.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "quillane_toolkit.h"

#include "frame/working_storage.h"
#include "harmonic/harmonic_model.h"
#include "harmonic/harmonic_term.h"
#include "harmonic/refine_harmonics.h"
#include "toolkit/harmonic_record.h"
#include "toolkit/toolkit_call.h"

namespace quillane {
namespace {

// 2^53: every integer up to it in magnitude is a double, so k and double(k) agree.
constexpr std::int64_t largestIndex = std::int64_t{1} << 53;

bool bytesOverlap(const void* a, std::uint64_t aBytes, const void* b, std::uint64_t bBytes) {
  const auto first = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(a));
  const auto second = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(b));
  return first < second + bBytes && second < first + aBytes;
}

bool isFinite(double x) { return x - x == 0.0; }

// The model at indices first .. first + count - 1: the mean, then each harmonic in order.
void evaluateModel(double mean, std::int32_t harmonics,
                   const quillane_harmonic_component* components, std::int64_t first,
                   std::int32_t count, double* values) {
  for (std::int32_t i = 0; i < count; ++i) {
    const double index = static_cast<double>(first + i);
    double value = mean;
    for (std::int32_t h = 0; h < harmonics; ++h) {
      const quillane_harmonic_component& c = components[h];
      value = addHarmonicTerm(index, c.frequency, c.offset, c.cosAmplitude, c.sinAmplitude, value);
    }
    values[i] = value;
  }
}

// The centred mean square of the samples marked present (all when present is null).
double centredMeanSquare(std::int32_t n, const double* series, const unsigned char* present) {
  double sum = 0.0;
  std::int32_t count = 0;
  for (std::int32_t k = 0; k < n; ++k) {
    if (present != nullptr && present[k] == 0) continue;
    sum = sum + series[k];
    ++count;
  }
  const double mean = sum * (1.0 / static_cast<double>(count));
  double squares = 0.0;
  for (std::int32_t k = 0; k < n; ++k) {
    if (present != nullptr && present[k] == 0) continue;
    const double d = series[k] - mean;
    squares = squares + d * d;
  }
  return squares * (1.0 / static_cast<double>(count));
}

// The records of a refined fit; the pass counts stay the iteration's.
void writeRefinedRecords(const RefinementProblem& problem, const double* frequencies,
                         const double* cosAmplitudes, const double* sinAmplitudes,
                         quillane_harmonic_component* components) {
  const double variance = centredMeanSquare(problem.valueCount, problem.series, problem.present);
  for (std::int32_t j = 0; j < problem.harmonics; ++j) {
    quillane_harmonic_component record =
        harmonicRecord(frequencies[j], 0.0, cosAmplitudes[j], sinAmplitudes[j]);
    record.varianceShare = (0.5 * (record.amplitude * record.amplitude)) / variance;
    record.passes = components[j].passes;
    record.restartPasses = components[j].restartPasses;
    record.restarted = components[j].restarted;
    components[j] = record;
  }
}

int fitHarmonics(std::int32_t n, std::int32_t harmonics, double tolerance, std::int32_t method,
                 const double* series, double* model, double* mean,
                 quillane_harmonic_component* components) {
  const std::int64_t needed = 3 * static_cast<std::int64_t>(harmonics) + 1;
  // The refusal for too few finite values comes before any storage is requested, so that it
  // is the status whatever the memory.
  std::int32_t presentCount = 0;
  for (std::int32_t k = 0; k < n; ++k) presentCount += isFinite(series[k]) ? 1 : 0;
  const bool allFinite = presentCount == n;
  if (method == QUILLANE_HARMONIC_ML_PRESENT && presentCount < (harmonics > 0 ? needed : 1)) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  std::vector<HarmonicTrace> traces(static_cast<std::size_t>(harmonics));
  std::vector<unsigned char> present;
  if (method == QUILLANE_HARMONIC_ML_PRESENT) {
    present.resize(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; ++k) {
      present[static_cast<std::size_t>(k)] = isFinite(series[k]) ? 1 : 0;
    }
  } else {
    presentCount = n;
  }
  const bool refine = method != QUILLANE_HARMONIC_ITERATION && harmonics > 0 &&
                      presentCount >= needed &&
                      (method == QUILLANE_HARMONIC_ML_PRESENT || allFinite);
  // A refined fit's storage is one block: under ML the model builder's scratch and cells, the
  // refinement's scratch and the starts, the builder's scratch serving again as the
  // periodogram start's grid once the model is built; under ML_PRESENT the refinement's
  // scratch with its grid and the starts.
  const bool iterate = method != QUILLANE_HARMONIC_ML_PRESENT;
  WorkingStorage<1> storage;
  double* scratch = nullptr;
  double* starts = nullptr;
  double* builderScratch = nullptr;
  if (refine) {
    const std::array<std::int64_t, 3> counts{
        iterate ? harmonicScratchLength(n, harmonics) + 4 : 0,
        refinementScratchLength(n, harmonics, !iterate), 7 * static_cast<std::int64_t>(harmonics)};
    const std::array<double*, 3> arrays = carveArrays(storage.obtain(totalDoubles(counts)), counts);
    builderScratch = arrays[0];
    scratch = arrays[1];
    starts = arrays[2];
  }

  // The iteration (not under ML_PRESENT, whose gaps it cannot read): the first write. Before a
  // refinement its last harmonic is left out of the model, which is written afresh below.
  if (iterate) {
    if (refine) {
      const std::int64_t cells = harmonicScratchLength(n, harmonics);
      buildHarmonicModelIn({builderScratch, builderScratch + cells}, n, harmonics, tolerance,
                           series, model, traces.data(), false);
    } else {
      buildHarmonicModel(n, harmonics, tolerance, series, model, traces.data());
    }
    for (std::int32_t j = 0; j < harmonics; ++j) components[j] = componentOf(traces[j]);
    *mean = seriesMean(n, series);
  } else {
    const quillane_harmonic_component failed = harmonicRecord(
        std::numeric_limits<double>::quiet_NaN(), 0.0, std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::quiet_NaN());
    for (std::int32_t j = 0; j < harmonics; ++j) components[j] = failed;
    double sum = 0.0;
    for (std::int32_t k = 0; k < n; ++k) {
      if (present[static_cast<std::size_t>(k)] != 0) sum = sum + series[k];
    }
    // With harmonics a failed refinement leaves the NaN of a failed fit.
    *mean = harmonics > 0 ? std::numeric_limits<double>::quiet_NaN()
                          : sum * (1.0 / static_cast<double>(presentCount));
  }
  if (refine) {
    const std::int64_t h = harmonics;
    double* frequencies = starts;
    double* cosAmplitudes = starts + h;
    double* sinAmplitudes = starts + 2 * h;
    double* iterationFrequencies = starts + 3 * h;
    for (std::int32_t j = 0; j < harmonics; ++j) iterationFrequencies[j] = traces[j].frequency;
    const RefinementProblem problem{n, harmonics, series,
                                    present.empty() ? nullptr : present.data(), scratch,
                                    present.empty() ? traces[0].check.peakBin : -1,
                                    iterate ? builderScratch : nullptr};
    const RefinedModel fit = refineFromStarts(
        problem, method == QUILLANE_HARMONIC_ML_PRESENT ? nullptr : iterationFrequencies,
        frequencies, cosAmplitudes, sinAmplitudes, starts + 4 * h);
    if (fit.refined) {
      writeRefinedRecords(problem, frequencies, cosAmplitudes, sinAmplitudes, components);
      *mean = fit.constant;
    }
  }
  if (method != QUILLANE_HARMONIC_ITERATION) {
    evaluateModel(*mean, harmonics, components, 0, n, model);
  }
  return QUILLANE_OK;
}

}  // namespace
}  // namespace quillane

extern "C" {

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_harmonic_fit(
    std::int32_t valueCount, std::int32_t harmonics, double tolerance, std::int32_t method,
    const double* series, double* model, double* mean, quillane_harmonic_component* components) {
  if (valueCount < 0 || harmonics < 0 || (harmonics > 0 && valueCount < 2) ||
      method < QUILLANE_HARMONIC_ITERATION || method > QUILLANE_HARMONIC_ML_PRESENT) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  if (mean == nullptr || (harmonics > 0 && components == nullptr)) return QUILLANE_ERROR_ARGUMENT;
  if (valueCount > 0 && (series == nullptr || model == nullptr)) return QUILLANE_ERROR_ARGUMENT;
  const std::uint64_t arrayBytes = static_cast<std::uint64_t>(valueCount) * sizeof(double);
  const std::uint64_t recordBytes =
      static_cast<std::uint64_t>(harmonics) * sizeof(quillane_harmonic_component);
  const void* outputs[3] = {model, mean, components};
  const std::uint64_t sizes[3] = {arrayBytes, sizeof(double), recordBytes};
  for (int i = 0; i < 3; ++i) {
    if (sizes[i] == 0) continue;
    if (valueCount > 0 && quillane::bytesOverlap(series, arrayBytes, outputs[i], sizes[i])) {
      return QUILLANE_ERROR_ARGUMENT;
    }
    for (int j = i + 1; j < 3; ++j) {
      if (sizes[j] != 0 && quillane::bytesOverlap(outputs[i], sizes[i], outputs[j], sizes[j])) {
        return QUILLANE_ERROR_ARGUMENT;
      }
    }
  }
  return quillane::runToolkit([&] {
    return quillane::fitHarmonics(valueCount, harmonics, tolerance, method, series, model, mean,
                                  components);
  });
}

QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL quillane_harmonic_evaluate(
    double mean, std::int32_t harmonics, const quillane_harmonic_component* components,
    std::int64_t firstIndex, std::int32_t count, double* values) {
  if (harmonics < 0 || count < 0 || (harmonics > 0 && components == nullptr) ||
      (count > 0 && values == nullptr)) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  if (firstIndex < -quillane::largestIndex || firstIndex > quillane::largestIndex - count) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  if (count > 0 && harmonics > 0 &&
      quillane::bytesOverlap(values, static_cast<std::uint64_t>(count) * sizeof(double),
                             components,
                             static_cast<std::uint64_t>(harmonics) *
                                 sizeof(quillane_harmonic_component))) {
    return QUILLANE_ERROR_ARGUMENT;
  }
  quillane::evaluateModel(mean, harmonics, components, firstIndex, count, values);
  return QUILLANE_OK;
}

}  // extern "C"
