// quillane regress: a least-squares polynomial over a segment, the row index as abscissa.
#include <memory>

#include "analyses.h"
#include "commands.h"

namespace quillane::cli {

Command addRegressCommand(CLI::App& app) {
  struct Options {
    InputOptions input;
    OutputOptions output;
    RegressRequest regress;
  };
  auto options = std::make_shared<Options>();
  CLI::App* command =
      app.add_subcommand("regress", "least-squares polynomial over a segment (NaN outside it)");
  addInputOptions(*command, options->input);
  addRegressOptions(*command, options->regress);
  addOutputOptions(*command, options->output);
  command->footer(
      "Example:\n"
      "  quillane regress --degree 2 --first 100 --span 80 --column realgdp data/macrodata.csv");
  return {command, [options] {
            const CsvTable table = loadTable(options->input);
            Analysis analysis{"Polynomial regression, degree " + std::to_string(options->regress.degree),
                              takeSeries(table, options->input.column), {}, {}};
            analysis.lines.push_back(computeRegression(analysis.series, options->regress).line);
            writeResults(analysis, options->output);
          }};
}

}  // namespace quillane::cli
