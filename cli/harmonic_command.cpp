// quillane harmonic: the series as its mean plus sinusoids found one after another.
#include <memory>

#include "analyses.h"
#include "commands.h"

namespace quillane::cli {

Command addHarmonicCommand(CLI::App& app) {
  struct Options {
    InputOptions input;
    OutputOptions output;
    HarmonicRequest harmonic;
  };
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand("harmonic", "harmonic model: the mean plus fitted sinusoids");
  addInputOptions(*command, options->input);
  addHarmonicOptions(*command, options->harmonic);
  addOutputOptions(*command, options->output);
  command->footer(
      "Example:\n"
      "  quillane harmonic --harmonics 3 --tolerance 1e-6 --column realinv data/macrodata.csv");
  return {command, [options] {
            const CsvTable table = loadTable(options->input);
            Analysis analysis{"Harmonic model, " + std::to_string(options->harmonic.harmonics) +
                                  " harmonic" + (options->harmonic.harmonics == 1 ? "" : "s"),
                              takeSeries(table, options->input.column), {}, {}};
            analysis.lines.push_back(computeHarmonic(analysis.series, options->harmonic).line);
            writeResults(analysis, options->output);
          }};
}

}  // namespace quillane::cli
