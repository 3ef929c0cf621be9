// quillane harmonic: the series as its mean plus sinusoids found one after another, and a
// table of what was found for each harmonic (standard error, or a CSV file of its own).
#include <cmath>
#include <iostream>
#include <memory>
#include <string>

#include "commands.h"
#include "harmonic_report.h"
#include "index_extension.h"

namespace quillane::cli {
namespace {

// The forecast as rows after the data: the index continued by its step, the series empty
// (NaN), the model line carrying on and marked as a forecast from the first new row.
void appendForecast(Analysis& analysis, const std::vector<double>& forecast) {
  if (forecast.empty()) return;
  if (!analysis.index.name.empty()) {
    for (const std::string& label : extendedLabels(analysis.index, forecast.size())) {
      analysis.index.text += label;
      analysis.index.ends.push_back(analysis.index.text.size());
    }
  }
  ResultLine& model = analysis.lines.front();
  model.forecastFrom = analysis.series.values.size();
  analysis.series.values.insert(analysis.series.values.end(), forecast.size(), std::nan(""));
  model.values.insert(model.values.end(), forecast.begin(), forecast.end());
}

}  // namespace

Command addHarmonicCommand(CLI::App& app) {
  struct State {
    HarmonicRequest request;
    std::string componentsFile;
    std::vector<quillane_harmonic_component> components;
    std::vector<double> forecast;
  };
  auto state = std::make_shared<State>();
  Command command = addSingleResultCommand(
      app,
      {"harmonic", "harmonic model: the mean plus fitted sinusoids",
       "  quillane harmonic --harmonics 3 --tolerance 1e-6 --column realinv data/macrodata.csv\n"
       "  quillane harmonic --harmonics 1 --method ml --horizon 11 data/sunspots.csv",
       [state](CLI::App& parser) {
         addHarmonicOptions(parser, state->request);
         addDecimalOption(parser, "--horizon", state->request.horizon,
                          "forecast K rows past the last (0 or more), labelled by the index's "
                          "constant step; the chart draws them dashed")
             ->type_name("K");
         addDecimalOption(parser, "--last", state->request.last, "fit the last N rows only")
             ->type_name("N");
         parser.add_option("--components", state->componentsFile,
                           "write the table of harmonics (frequency, period, amplitudes, phase, "
                           "share of the variance, passes) as CSV to FILE (- for standard output) "
                           "instead of printing it to standard error")
             ->type_name("FILE")
             ->check(nonEmptyPath());
       },
       [state] {
         return "Harmonic model, " + std::to_string(state->request.harmonics) + " harmonic" +
                (state->request.harmonics == 1 ? "" : "s");
       },
       [state](const Series& series, MissingPolicy missing) {
         Computed model = computeHarmonic(series, state->request, &state->components, missing,
                                          &state->forecast);
         if (state->componentsFile.empty()) std::cerr << componentsTable(state->components);
         return model;
       },
       false,
       [state] {
         std::vector<OutputTarget> more;
         if (state->componentsFile.empty()) return more;
         OutputTarget table{"--components", state->componentsFile, {}, {}};
         table.produce = [state](const TextSink& sink) { sink(componentsCsv(state->components)); };
         more.push_back(std::move(table));
         return more;
       },
       {},
       [state](Analysis& analysis) { appendForecast(analysis, state->forecast); }});
  return command;
}

}  // namespace quillane::cli
