// The options that several subcommands share, their registration with the parser, and the
// input and output steps every analysis goes through.
#ifndef QUILLANE_CLI_COMMAND_OPTIONS_H
#define QUILLANE_CLI_COMMAND_OPTIONS_H

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "analyses.h"
#include "contract/missing_values.h"
#include "analysis.h"
#include "csv_table.h"
#include "output_file.h"
#include "requests.h"

namespace quillane::cli {

struct InputOptions {
  std::string input;
  std::string column;  // empty: the file's only numeric column
  std::string header = "auto";
  std::optional<std::string> index;  // absent: detected
  bool noIndex = false;
  std::string naValues = contract::defaultMissingMarkerList();
  std::string missing = "refuse";
  MissingPolicy missingPolicy() const;
};

struct OutputOptions {
  std::string output;  // empty: standard output
  std::string plot;    // empty: no chart
};

// A parsed subcommand and what running it does.
struct Command {
  CLI::App* parser;
  std::function<void()> run;
};

void addInputOptions(CLI::App& command, InputOptions& options);
void addOutputOptions(CLI::App& command, OutputOptions& options);
// windowOption names the rolling trend's window ("--trend-window" where --window is another's).
void addTrendOptions(CLI::App& command, TrendRequest& request, bool trendRequired,
                     const char* windowOption = "-w,--window");
void addHarmonicOptions(CLI::App& command, HarmonicRequest& request);
void addRegressOptions(CLI::App& command, RegressRequest& request);

// An integer option read as decimal whatever its leading zeros ("040" is 40, not octal 32),
// refused with a message naming the option when it is not a whole decimal number in range.
// Real options read strictly as decimal numbers (no space around them, no hexadecimal, none
// beyond the range of a double): "--lamb 1.8e308: outside the range of a double".
CLI::Option* addRealOption(CLI::App& command, const std::string& names,
                           std::optional<double>& target, const std::string& description);
CLI::Option* addRealOption(CLI::App& command, const std::string& names, double& target,
                           const std::string& description, const std::string& shownDefault);

CLI::Option* addDecimalOption(CLI::App& command, const std::string& names, int& target,
                              const std::string& description);
CLI::Option* addDecimalOption(CLI::App& command, const std::string& names,
                              std::optional<int>& target, const std::string& description);

// Refuses a chart path that is not .svg, and outputs that would overwrite the input or each
// other (UsageError).
// `more` are further targets of the command (their texts not needed yet).
void checkOutputOptions(const OutputOptions& output, const FileIdentity& input, bool withCsv,
                        const std::vector<OutputTarget>& more = {});

// Opens the input, refuses outputs that would overwrite it or each other (and a chart path
// that is not .svg), and reads the series column with `alsoColumns` after it.
Table loadTable(const InputOptions& input, const OutputOptions& output,
                const std::vector<std::string>& alsoColumns = {},
                const std::vector<OutputTarget>& more = {});

// The analysis of the table's first column, with the table's index (both moved out of it).
Analysis analysisOf(Table& table, std::string title);

// The CSV to --output (or standard output) and the chart to --plot when it was asked for,
// both rendered before either is written.
// `more` are written with them, all or nothing.
void writeResults(const Analysis& analysis, const OutputOptions& options, bool withCsv = true,
                  std::vector<OutputTarget> more = {});

// Refuses an empty file name for an output option: it would otherwise mean standard output or
// no file at all (an unset shell variable, say), and the run would seem to have written it.
const CLI::Validator& nonEmptyPath();

// Whether a path given for an output means standard output.
bool meansStandardOutput(const std::string& path);

// The three subcommands whose result is one line over the series: their options, the title
// of the chart and the analysis they run.
struct SingleResult {
  const char* name;
  const char* description;
  const char* examples;
  std::function<void(CLI::App&)> addOptions;
  std::function<std::string()> title;
  std::function<Computed(const Series&, MissingPolicy)> compute;
  bool cyclePanel = false;  // a trend: the chart adds the series minus the result
  // Further files of the subcommand's own, written with the CSV and the chart; each target's
  // `produce` may use what `compute` left behind.
  std::function<std::vector<OutputTarget>()> moreOutputs;
  // Settles what the request takes from the table (the index's step) before the title.
  std::function<void(const Table&)> prepare;
  // Rows the subcommand adds past the data (a forecast), after `compute`.
  std::function<void(Analysis&)> extend;
};
Command addSingleResultCommand(CLI::App& app, SingleResult result);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_COMMAND_OPTIONS_H
