// quillane trend: the Hodrick-Prescott trend of the whole series, or a rolling trend.
#include <memory>

#include "analyses.h"
#include "commands.h"

namespace quillane::cli {

Command addTrendCommand(CLI::App& app) {
  struct Options {
    InputOptions input;
    OutputOptions output;
    TrendRequest trend;
  };
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand("trend", "Hodrick-Prescott trend of a series");
  addInputOptions(*command, options->input);
  addTrendOptions(*command, options->trend, true);
  addOutputOptions(*command, options->output);
  command->footer(
      "Examples:\n"
      "  quillane trend --period 40 --column realgdp data/macrodata.csv\n"
      "  quillane trend --period 40 --window 60 --column realgdp --plot trend.svg data/macrodata.csv");
  return {command, [options] {
            const CsvTable table = loadTable(options->input);
            Analysis analysis{"Hodrick-Prescott trend, period " + std::to_string(options->trend.period),
                              takeSeries(table, options->input.column), {}, {}};
            analysis.lines.push_back(computeTrend(analysis.series, options->trend).line);
            writeResults(analysis, options->output);
          }};
}

}  // namespace quillane::cli
