// The options that several subcommands share, their registration with the parser, and the
// input and output steps every analysis goes through.
#ifndef QUILLANE_CLI_COMMAND_OPTIONS_H
#define QUILLANE_CLI_COMMAND_OPTIONS_H

#include <functional>
#include <string>

#include <CLI/CLI.hpp>

#include "analysis.h"
#include "csv_table.h"
#include "requests.h"

namespace quillane::cli {

struct InputOptions {
  std::string input;
  std::string column = "1";
  std::string header = "auto";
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
void addTrendOptions(CLI::App& command, TrendRequest& request, bool periodRequired);
void addHarmonicOptions(CLI::App& command, HarmonicRequest& request);
void addRegressOptions(CLI::App& command, RegressRequest& request);

CsvTable loadTable(const InputOptions& options);

// The CSV to --output (or standard output), and the chart to --plot when it was asked for.
// Both texts are complete before either file is replaced.
void writeResults(const Analysis& analysis, const OutputOptions& options);
void writeChart(const Analysis& analysis, const std::string& path);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_COMMAND_OPTIONS_H
