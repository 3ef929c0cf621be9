#include "command_options.h"

#include <filesystem>
#include <system_error>

#include "cli_error.h"
#include "csv_output.h"
#include "output_file.h"
#include "svg_chart.h"

namespace quillane::cli {

namespace {

// Two output paths that name one file, however written ("out.csv", "./out.csv", a link to it).
bool sameTarget(const std::string& a, const std::string& b) {
  if (a == "-" || b == "-") return a == b;
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) return true;
  // Absolute first: a relative path whose first element does not exist comes back unchanged.
  const auto resolved = [](const std::string& path) {
    std::error_code failed;
    const std::filesystem::path canonical =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path, failed), failed);
    return failed ? std::filesystem::path(path).lexically_normal() : canonical;
  };
  return resolved(a) == resolved(b);
}

// The chart and the CSV replace their targets one after the other, so one path for both would
// keep only the second.
void checkOutputs(const OutputOptions& options) {
  const std::string csv = options.output.empty() ? "-" : options.output;
  if (options.plot.empty() || !sameTarget(csv, options.plot)) return;
  throw UsageError(csv == "-" ? std::string("--plot -: the chart and the CSV would both go to "
                                            "standard output; give --output FILE or another --plot")
                              : "--output " + options.output + " and --plot " + options.plot +
                                    " name the same file: give the chart a path of its own");
}

}  // namespace

void addInputOptions(CLI::App& command, InputOptions& options) {
  command.add_option("input", options.input, "CSV file to read, or - for standard input")
      ->type_name("FILE")
      ->required();
  command.add_option("-c,--column", options.column,
                     "the series column: a header name or a 1-based position")
      ->type_name("COLUMN")
      ->capture_default_str();
  command.add_option("--header", options.header,
                     "whether the first row is a header: auto detects a row with any "
                     "non-numeric field")
      ->type_name("MODE")
      ->check(CLI::IsMember({"auto", "yes", "no"}))
      ->capture_default_str();
}

void addOutputOptions(CLI::App& command, OutputOptions& options) {
  command.add_option("-o,--output", options.output,
                     "write the CSV result to FILE instead of standard output (replaced only "
                     "when everything succeeded)")
      ->type_name("FILE");
  command.add_option("--plot", options.plot,
                     "also draw the series and the results as an SVG chart in FILE (not the "
                     "--output file)")
      ->type_name("FILE");
}

void addTrendOptions(CLI::App& command, TrendRequest& request, bool periodRequired) {
  auto* period =
      command.add_option("-p,--period", request.period,
                         "cut-off period of the Hodrick-Prescott trend, N samples (2 or more)")
          ->type_name("N");
  if (periodRequired) period->required();
  command.add_option("-w,--window", request.window,
                     "rolling trend: the trend of each window of N values (2 or more) ending at a "
                     "row, taken at its last value (one coefficient block for all windows)")
      ->type_name("N");
}

void addHarmonicOptions(CLI::App& command, HarmonicRequest& request) {
  command.add_option("-n,--harmonics", request.harmonics,
                     "number N of sinusoids to fit in turn (1 or more)")
      ->type_name("N")
      ->capture_default_str();
  command.add_option("-t,--tolerance", request.tolerance,
                     "convergence tolerance of the frequency iteration")
      ->type_name("X")
      ->capture_default_str();
}

void addRegressOptions(CLI::App& command, RegressRequest& request) {
  command.add_option("-d,--degree", request.degree, "degree N of the polynomial, 0 to 8")
      ->type_name("N")
      ->capture_default_str();
  command.add_option("--first", request.first, "index (0-based row) of the first point fitted")
      ->type_name("INDEX")
      ->capture_default_str();
  command.add_option("--span", request.span,
                     "the segment is --first .. --first + SPAN (SPAN + 1 points, SPAN 0 or "
                     "more); default: to the last value")
      ->type_name("SPAN");
}

CsvTable loadTable(const InputOptions& options) {
  const HeaderMode mode = options.header == "yes"  ? HeaderMode::present
                          : options.header == "no" ? HeaderMode::absent
                                                   : HeaderMode::detect;
  return readCsv(options.input, mode);
}

void writeResults(const Analysis& analysis, const OutputOptions& options) {
  checkOutputs(options);
  const std::string csv = formatCsv(analysis);
  const std::string chart = options.plot.empty() ? std::string() : renderChart(analysis);
  if (!options.plot.empty()) writeWholeFile(options.plot, chart);
  writeWholeFile(options.output.empty() ? "-" : options.output, csv);
}

void writeChart(const Analysis& analysis, const std::string& path) {
  writeWholeFile(path, renderChart(analysis));
}

}  // namespace quillane::cli
