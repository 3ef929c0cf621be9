// quillane bands: two or three band pairs around a centre line that is either a column of
// the file or computed in the same run (trend, harmonic model or regression).
#include <memory>

#include "analyses.h"
#include "cli_error.h"
#include "commands.h"
#include "lambda_rule.h"

namespace quillane::cli {

Command addBandsCommand(CLI::App& app) {
  struct Options {
    InputOptions input;
    OutputOptions output;
    std::vector<std::string> factors;  // as given: read and checked by readFactors
    std::string centreColumn;
    std::string around;
    TrendRequest trend;
    HarmonicRequest harmonic;
    RegressRequest regress;
  };
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand(
      "bands", "deviation bands at multiples of the RMS distance between the series and a centre");
  addInputOptions(*command, options->input);
  // Split by readFactors rather than by the parser, which would drop an empty item silently.
  command->add_option("-f,--factors", options->factors, "two or three multiples of sigma, e.g. 1,2 or 1,2,3")
      ->type_name("A,B[,C]")
      ->required()
      ->expected(1, 3);
  auto* centreOption = command->add_option("--centre,--center", options->centreColumn,
                                     "the centre line: a column of the file (name or position); "
                                     "bands run from its first to its last value")
                           ->type_name("COLUMN");
  auto* aroundOption = command->add_option("--around", options->around,
                                     "the centre line computed in this run: trend, harmonic or regress")
                           ->type_name("LINE")
                           ->check(CLI::IsMember({"trend", "harmonic", "regress"}));
  centreOption->excludes(aroundOption);
  addTrendOptions(*command, options->trend, false);
  addHarmonicOptions(*command, options->harmonic);
  addRegressOptions(*command, options->regress);
  addOutputOptions(*command, options->output);
  command->footer(
      "The trend, harmonic and regress options apply with the matching --around.\n"
      "Examples:\n"
      "  quillane bands --factors 1,2 --around trend --period 40 --column realgdp data/macrodata.csv\n"
      "  quillane regress --degree 2 --first 100 --span 80 --column realgdp -o results.csv data/macrodata.csv\n"
      "  quillane bands --factors 1,2,3 --centre fitted --column realgdp results.csv");
  return {command, [options, command] {
            if (options->centreColumn.empty() && options->around.empty()) {
              throw UsageError("bands needs a centre line: --centre COLUMN or --around "
                               "trend|harmonic|regress");
            }
            const std::vector<double> factors = readFactors(options->factors);
            if (options->around == "trend" && command->count("--period") == 0 &&
                !options->trend.lambda && !options->trend.ravnUhlig) {
              throw UsageError("--around trend needs --period or --lamb");
            }
            std::vector<std::string> alsoColumns;
            if (!options->centreColumn.empty()) alsoColumns.push_back(options->centreColumn);
            Table table = loadTable(options->input, options->output, alsoColumns);
            if (options->around == "trend") settleLambda(options->trend, table.index);
            Analysis analysis = analysisOf(table, "Deviation bands");
            const MissingPolicy missing = options->input.missingPolicy();
            Computed centre;
            const Series* centreColumn = nullptr;
            if (!options->centreColumn.empty()) {
              centreColumn = &table.columns[1];
              centre = {{centreColumn->name, centreColumn->values}, 0,
                        static_cast<int>(centreColumn->values.size())};
            } else if (options->around == "trend") {
              centre = computeTrend(analysis.series, options->trend, missing);
            } else if (options->around == "harmonic") {
              centre = computeHarmonic(analysis.series, options->harmonic);
            } else {
              centre = computeRegression(analysis.series, options->regress);
            }
            analysis.title += " around " + centre.line.name;
            analysis.bands =
                computeBands(analysis.series, centre, factors, missing, centreColumn);
            analysis.lines.push_back(std::move(centre.line));
            writeResults(analysis, options->output);
          }};
}

}  // namespace quillane::cli
