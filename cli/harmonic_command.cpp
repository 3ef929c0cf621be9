// quillane harmonic: the series as its mean plus sinusoids found one after another, and a
// table of what was found for each harmonic (standard error, or a CSV file of its own).
#include <iostream>
#include <memory>
#include <string>

#include "commands.h"
#include "harmonic_report.h"

namespace quillane::cli {

Command addHarmonicCommand(CLI::App& app) {
  struct State {
    HarmonicRequest request;
    std::string componentsFile;
    std::vector<quillane_harmonic_component> components;
  };
  auto state = std::make_shared<State>();
  Command command = addSingleResultCommand(
      app,
      {"harmonic", "harmonic model: the mean plus fitted sinusoids",
       "  quillane harmonic --harmonics 3 --tolerance 1e-6 --column realinv data/macrodata.csv",
       [state](CLI::App& parser) {
         addHarmonicOptions(parser, state->request);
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
       [state](const Series& series, MissingPolicy) {
         Computed model = computeHarmonic(series, state->request, &state->components);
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
       }});
  return command;
}

}  // namespace quillane::cli
