// quillane harmonic: the series as its mean plus sinusoids found one after another.
#include <iostream>
#include <memory>
#include <string>

#include "analyses.h"
#include "commands.h"
#include "harmonic_report.h"
#include "output_file.h"

namespace quillane::cli {

Command addHarmonicCommand(CLI::App& app) {
  struct Options {
    InputOptions input;
    OutputOptions output;
    HarmonicRequest harmonic;
    std::string componentsFile;
  };
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand("harmonic", "harmonic model: the mean plus fitted sinusoids");
  addInputOptions(*command, options->input);
  addHarmonicOptions(*command, options->harmonic);
  addOutputOptions(*command, options->output);
  command->add_option("--components", options->componentsFile,
                      "write the table of harmonics (frequency, period, amplitudes, phase, share "
                      "of the variance, passes) as CSV to FILE (- for standard output) instead "
                      "of printing it to standard error")
      ->type_name("FILE");
  command->footer(
      "Example:\n"
      "  quillane harmonic --harmonics 3 --tolerance 1e-6 --column realinv data/macrodata.csv");
  return {command, [options] {
            const CsvTable table = loadTable(options->input);
            Analysis analysis{"Harmonic model, " + std::to_string(options->harmonic.harmonics) +
                                  " harmonic" + (options->harmonic.harmonics == 1 ? "" : "s"),
                              takeSeries(table, options->input.column), {}, {}};
            std::vector<quillane_harmonic_component> components;
            analysis.lines.push_back(
                computeHarmonic(analysis.series, options->harmonic, &components).line);
            if (options->componentsFile.empty()) {
              std::cerr << componentsTable(components);
            } else {
              writeWholeFile(options->componentsFile, componentsCsv(components));
            }
            writeResults(analysis, options->output);
          }};
}

}  // namespace quillane::cli
