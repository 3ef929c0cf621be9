/*
 * Formats fitted harmonics as an aligned table, as CSV, and as warnings in words. The three public
 * functions each walk the same component vector in order and number harmonics from 1. The table
 * and the warnings share the small printf helpers and round their numbers, while the CSV takes its
 * floating-point values from formatShortest.
 */
#include "harmonic_report.h"

#include <cmath>
#include <cstdio>

#include "number_format.h"

namespace quillane::cli {

namespace {

// printf of one number, with NaN as "nan" whatever its sign.
std::string fixed(const char* format, double value) {
  // printf may write a NaN with its sign bit set as "-nan", so NaN is handled before it gets
  // there.
  if (std::isnan(value)) return "nan";
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Pads on the left to the width. Longer text is kept whole and pushes the rest of its row to the
// right; the size test also keeps the unsigned subtraction from wrapping around.
std::string column(double value, int width, const char* format = "%.6g") {
  const std::string text = fixed(format, value);
  return std::string(text.size() < static_cast<std::size_t>(width) ? width - text.size() : 0,
                     ' ') +
         text;
}

std::string describe(std::size_t index, const quillane_harmonic_component& c) {
  return "harmonic " + std::to_string(index + 1) + " (frequency " + fixed("%.6g", c.frequency) +
         ", period " + fixed("%.6g", c.period) + " samples)";
}

}  // namespace

std::string componentsTable(const std::vector<quillane_harmonic_component>& components) {
  std::string text =
      "harmonic   frequency      period   amplitude      phase      offset  explained  passes\n";
  for (std::size_t h = 0; h < components.size(); ++h) {
    const quillane_harmonic_component& c = components[h];
    // The share is a fraction, so 0.25 prints as 25.00%. Passes before and after a restart are
    // added together here, whereas the CSV keeps them in separate columns.
    text += column(static_cast<double>(h + 1), 8, "%.0f") + ' ' + column(c.frequency, 11) + ' ' +
            column(c.period, 11) + ' ' + column(c.amplitude, 11) + ' ' +
            column(c.phase, 10, "%.5g") + ' ' + column(c.offset, 11) + ' ' +
            column(100.0 * c.varianceShare, 9, "%.2f") + "% " +
            column(c.passes + c.restartPasses, 7, "%.0f") +
            (c.restarted != 0 ? "  (restarted at the periodogram peak)" : "") + '\n';
  }
  return text;
}

std::string componentsCsv(const std::vector<quillane_harmonic_component>& components) {
  std::string text =
      "harmonic,frequency,period,offset,cos_amplitude,sin_amplitude,amplitude,phase,"
      "variance_share,passes,restart_passes,restarted\n";
  for (std::size_t h = 0; h < components.size(); ++h) {
    const quillane_harmonic_component& c = components[h];
    text += std::to_string(h + 1);
    for (double v : {c.frequency, c.period, c.offset, c.cosAmplitude, c.sinAmplitude, c.amplitude,
                     c.phase, c.varianceShare}) {
      text += ',' + formatShortest(v);
    }
    text += ',' + std::to_string(c.passes) + ',' + std::to_string(c.restartPasses) + ',' +
            std::to_string(c.restarted) + '\n';
  }
  return text;
}

std::vector<std::string> componentWarnings(
    const std::vector<quillane_harmonic_component>& components, std::size_t count) {
  std::vector<std::string> warnings;
  for (std::size_t h = 0; h < components.size(); ++h) {
    const quillane_harmonic_component& c = components[h];
    // This test comes first because the comparisons below mean nothing for non-finite numbers. A
    // NaN frequency means the iteration failed; otherwise the frequency is printed and the fit at
    // it is blamed. Warnings already collected for earlier harmonics are kept.
    if (!std::isfinite(c.frequency) || !std::isfinite(c.cosAmplitude) ||
        !std::isfinite(c.sinAmplitude) || !std::isfinite(c.offset)) {
      warnings.push_back(
          "the harmonic model is not finite from harmonic " + std::to_string(h + 1) + " on: " +
          (std::isnan(c.frequency)
               ? "its frequency iteration ended with a coefficient outside [-2, 2] or at 0/0 "
                 "after " + std::to_string(c.passes) + (c.passes == 1 ? " pass" : " passes") +
                     " (a constant residual, or an iteration that runs away)"
               : "the fit at frequency " + fixed("%.6g", c.frequency) + " is singular"));
      break;  // every later harmonic sees the non-finite model
    }
    // Only a positive frequency has a period worth comparing: 250 samples against a record of 100
    // values gives this warning.
    if (c.frequency > 0.0 && c.period > static_cast<double>(count)) {
      warnings.push_back(describe(h, c) + " is longer than the record of " +
                         std::to_string(count) + " values: it describes a drift, not a cycle");
    }
    // The unrounded share is compared, so 0.04999 is reported although it prints as 5.00%. A
    // harmonic can get this warning as well as the one above.
    if (c.varianceShare < smallVarianceShare) {
      warnings.push_back(describe(h, c) + " explains only " +
                         fixed("%.2f", 100.0 * c.varianceShare) +
                         "% of the variance left before it: no dominant cycle remains");
    }
  }
  return warnings;
}

}  // namespace quillane::cli
