#include "command_options.h"

#include "csv_output.h"
#include "output_file.h"
#include "svg_chart.h"

namespace quillane::cli {

void addInputOptions(CLI::App& command, InputOptions& options) {
  command.add_option("input", options.input, "CSV file to read, or - for standard input")
      ->required();
  command.add_option("-c,--column", options.column,
                     "the series column: a header name or a 1-based position")
      ->capture_default_str();
  command.add_option("--header", options.header,
                     "whether the first row is a header: auto detects a row with any "
                     "non-numeric field")
      ->check(CLI::IsMember({"auto", "yes", "no"}))
      ->capture_default_str();
}

void addOutputOptions(CLI::App& command, OutputOptions& options) {
  command.add_option("-o,--output", options.output,
                     "write the CSV result to FILE instead of standard output (replaced only "
                     "when everything succeeded)");
  command.add_option("--plot", options.plot, "also draw the series and the results as an SVG chart");
}

void addTrendOptions(CLI::App& command, TrendRequest& request, bool periodRequired) {
  auto* period = command.add_option("-p,--period", request.period,
                                    "cut-off period of the Hodrick-Prescott trend, in samples (2 or more)");
  if (periodRequired) period->required();
  command.add_option("-w,--window", request.window,
                     "rolling trend: the trend of each window of N values ending at a row, "
                     "taken at its last value (one coefficient block for all windows)");
}

void addHarmonicOptions(CLI::App& command, HarmonicRequest& request) {
  command.add_option("-n,--harmonics", request.harmonics, "number of sinusoids to fit in turn (1 or more)")
      ->capture_default_str();
  command.add_option("-t,--tolerance", request.tolerance,
                     "convergence tolerance of the frequency iteration")
      ->capture_default_str();
}

void addRegressOptions(CLI::App& command, RegressRequest& request) {
  command.add_option("-d,--degree", request.degree, "degree of the polynomial, 0 to 8")
      ->capture_default_str();
  command.add_option("--first", request.first, "index (0-based row) of the first point fitted")
      ->capture_default_str();
  command.add_option("--span", request.span,
                     "the segment is --first .. --first + SPAN (SPAN + 1 points); default: to "
                     "the last value");
}

CsvTable loadTable(const InputOptions& options) {
  const HeaderMode mode = options.header == "yes"  ? HeaderMode::present
                          : options.header == "no" ? HeaderMode::absent
                                                   : HeaderMode::detect;
  return readCsv(options.input, mode);
}

void writeResults(const Analysis& analysis, const OutputOptions& options) {
  const std::string csv = formatCsv(analysis);
  const std::string chart = options.plot.empty() ? std::string() : renderChart(analysis);
  if (!options.plot.empty()) writeWholeFile(options.plot, chart);
  writeWholeFile(options.output.empty() ? "-" : options.output, csv);
}

void writeChart(const Analysis& analysis, const std::string& path) {
  writeWholeFile(path, renderChart(analysis));
}

}  // namespace quillane::cli
