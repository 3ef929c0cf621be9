// quillane bands: one to three band pairs around a centre line that is either a column of
// the file or computed in the same run (trend, harmonic model or regression); with --window,
// real-time bands whose sigma runs over the trailing window (around a regression: the
// regression channel of each window and its residual sigma).
#include <memory>
#include <optional>

#include "analyses.h"
#include "cli_error.h"
#include "commands.h"
#include "lambda_rule.h"

namespace quillane::cli {

// Registration and running are separate steps. The options are bound here to a shared struct, the
// parser fills it later, and the returned function reads it when the command runs. That function's
// copy of the shared pointer keeps the struct alive once this call has returned, so the Command
// must outlive the parse.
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
    std::optional<int> window;  // the bands' trailing window
  };
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand(
      "bands", "deviation bands at multiples of the RMS distance between the series and a centre");
  addInputOptions(*command, options->input);
  // Split by readFactors rather than by the parser, which would drop an empty item silently.
  command->add_option("-f,--factors", options->factors, "one to three multiples of sigma, e.g. 2 or 1,2,3 (0 draws no pair)")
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
  // The parser refuses the two together; the case of neither is caught by the first test of the
  // run.
  centreOption->excludes(aroundOption);
  addDecimalOption(*command, "-w,--window", options->window,
                   "real-time bands: sigma over the trailing window of N values ending at each "
                   "row (divisor N + 1), never revised by later rows; with --around regress, the "
                   "regression channel of each window (--degree) and its residual sigma")
      ->type_name("N");
  // The bands' own window already holds -w and --window, and the parser throws when a name is
  // registered twice, so the trend's window is --trend-window here.
  addTrendOptions(*command, options->trend, false, "--trend-window");
  addHarmonicOptions(*command, options->harmonic);
  // Adds no window option under this command's name; regress.window is filled from --window during
  // the run.
  addRegressOptions(*command, options->regress);
  addOutputOptions(*command, options->output);
  command->footer(
      "The trend, harmonic and regress options apply with the matching --around.\n"
      "Examples:\n"
      "  quillane bands --factors 1,2 --around trend --period 40 --column realgdp data/macrodata.csv\n"
      "  quillane regress --degree 2 --first 100 --span 80 --column realgdp -o results.csv data/macrodata.csv\n"
      "  quillane bands --factors 1,2,3 --centre fitted --column realgdp results.csv\n"
      "  quillane bands --factors 2 --window 20 --around trend --period 40 --trend-window 60 "
      "--column realgdp data/macrodata.csv\n"
      "  quillane bands --factors 2 --window 30 --around regress --degree 1 --column realgdp "
      "data/macrodata.csv");
  return {command, [options, command] {
            if (options->centreColumn.empty() && options->around.empty()) {
              throw UsageError("bands needs a centre line: --centre COLUMN or --around "
                               "trend|harmonic|regress");
            }
            // Read before the input is opened, so a bad list of factors fails without touching the
            // file.
            const std::vector<double> factors = readFactors(options->factors);
            // The period is a plain number with a preset, so its value cannot show whether it was
            // given; the parser's count can. The other two ways to set the weight show it in the
            // request itself.
            if (options->around == "trend" && command->count("--period") == 0 &&
                !options->trend.lambda && !options->trend.ravnUhlig) {
              throw UsageError("--around trend needs --period or --lamb");
            }
            std::vector<std::string> alsoColumns;
            if (!options->centreColumn.empty()) alsoColumns.push_back(options->centreColumn);
            Table table = loadTable(options->input, options->output, alsoColumns);
            // Has to precede analysisOf, which moves the index out of the table.
            if (options->around == "trend") settleLambda(options->trend, table.index);
            Analysis analysis = analysisOf(table, "Deviation bands");
            const MissingPolicy missing = options->input.missingPolicy();
            Computed centre;
            const Series* centreColumn = nullptr;
            if (!options->centreColumn.empty()) {
              // loadTable puts the series first and the extra column after it, hence position 1.
              // analysisOf has moved out only the first column, so the pointer stays valid as long
              // as the table, which lives to the end of the run.
              centreColumn = &table.columns[1];
              centre = {{centreColumn->name, centreColumn->values}, 0,
                        static_cast<int>(centreColumn->values.size())};
            } else if (options->around == "trend") {
              centre = computeTrend(analysis.series, options->trend, missing);
            } else if (options->around == "harmonic") {
              centre = computeHarmonic(analysis.series, options->harmonic);
            } else {
              // One N serves both purposes: with --window 30 the regression is fitted over 30
              // trailing values and sigma runs over the same 30.
              if (options->window) options->regress.window = options->window;
              centre = computeRegression(analysis.series, options->regress);
            }
            analysis.title += " around " + centre.line.name;
            if (options->window) {
              analysis.title += ", window " + std::to_string(*options->window);
              // The regression request is passed only for --around regress, the one branch here
              // that sets its window; other centres pass null.
              analysis.bands = computeWindowedBands(
                  analysis.series, centre, factors, *options->window,
                  options->regress.window ? &options->regress : nullptr);
            } else {
              analysis.bands =
                  computeBands(analysis.series, centre, factors, missing, centreColumn);
            }
            // Moved last, because the title and both band computations read the centre before this
            // point.
            analysis.lines.push_back(std::move(centre.line));
            writeResults(analysis, options->output);
          }};
}

}  // namespace quillane::cli
