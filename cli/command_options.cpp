/*
 * Binds the shared options to request structs, converts their text strictly, and takes a
 * subcommand from input file to written results. Registration stores references to the caller's
 * structs, which the parser fills later, so those structs must still exist when parsing happens. A
 * run then goes through loadTable, which checks the output paths before reading, analysisOf, which
 * empties part of the table, and writeResults, which prepares the chart and the CSV producer
 * before handing the targets over. addSingleResultCommand chains these steps for commands that
 * yield one line.
 */
#include "command_options.h"

#include <charconv>
#include <iterator>
#include <limits>
#include <memory>

#include "cli_error.h"
#include "csv_output.h"
#include "input_source.h"
#include "output_file.h"
#include "svg_chart.h"

namespace quillane::cli {

namespace {

// Parses into a long long first, so that a number too large for an int is still read and can be
// reported as out of range: 3000000000 is a valid decimal here and fails only the second test.
// Base 10 is fixed, so 040 gives 40.
int decimalValue(const std::string& option, const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  long long value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value, 10);
  // Syntax is judged before range. 12x stops short of the end and is refused here, as is an empty
  // text; twenty nines are consumed to the end and go on to the range test.
  if (begin == end || stop != end || error == std::errc::invalid_argument) {
    throw UsageError(option + " " + text + ": not a decimal integer");
  }
  // On overflow from_chars leaves value at 0, which would pass for a valid number, so the error
  // code is tested as well as the limits.
  if (error == std::errc::result_out_of_range || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max()) {
    throw UsageError(option + " " + text + ": outside the range of a 32-bit integer");
  }
  return static_cast<int>(value);
}

// A real option's text as a cell's number is read, but strictly: no space around it, no
// hexadecimal (from_chars' general format has none), and a value beyond a double's range,
// underflow included, refused as written rather than read as infinity or 0.
double realValue(const std::string& option, const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars accepts a minus but no plus, so one plus is stepped over. Before a minus it is left
  // in place, which makes +-5 fail instead of reading as -5; a lone plus fails the same way.
  if (end - begin > 1 && *begin == '+' && begin[1] != '-') ++begin;
  double value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
  if (begin == end || stop != end || error == std::errc::invalid_argument) {
    throw UsageError(option + " " + text + ": not a decimal number");
  }
  // 1e-400 lands here as well as 1e400: from_chars reports both as out of range and leaves value
  // at 0.
  if (error == std::errc::result_out_of_range) {
    throw UsageError(option + " " + text + ": outside the range of a double");
  }
  return value;
}

// The first long name ("--lamb" of "--lamb,--lambda"), as messages name the option.
std::string firstLongName(const std::string& names) {
  const std::size_t at = names.find("--");
  // Without a later comma the length wraps to a huge count, which substr cuts at the end of the
  // text: -t,--tolerance gives --tolerance. Names with no long form come back whole.
  return at == std::string::npos ? names : names.substr(at, names.find(',', at) - at);
}

// Takes what follows the last comma and compares no lengths, so it relies on the long name being
// written last: -p,--period gives --period.
std::string longestName(const std::string& names) {
  const std::size_t comma = names.rfind(',');
  return comma == std::string::npos ? names : names.substr(comma + 1);
}

// Keeps empty items: NA,,x gives three items, the middle one empty, and an empty list gives a
// single empty item. Callers that do not want them must drop them, as loadTable does.
std::vector<std::string> splitList(const std::string& list) {
  std::vector<std::string> items;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t comma = list.find(',', begin);
    items.push_back(list.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin));
    if (comma == std::string::npos) return items;
    begin = comma + 1;
  }
}

bool endsWithSvg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string extension = path.substr(path.size() - 4);
  // The cast matters for bytes above 127: passing tolower a negative char is undefined.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".svg";
}

// The one place that turns the options into targets, used both for checking and for writing, so
// what is written has been checked under the same names. The option name is more than a label:
// writeResults recognises the chart by --plot. Contents are left empty here and filled in by
// writeResults.
std::vector<OutputTarget> targetsOf(const OutputOptions& options, bool withCsv) {
  std::vector<OutputTarget> targets;
  if (withCsv) targets.push_back({"--output", options.output.empty() ? "-" : options.output, {}, {}});
  if (!options.plot.empty()) targets.push_back({"--plot", options.plot, {}, {}});
  return targets;
}

}  // namespace

// A validator reports success by returning an empty string and failure by returning the message.
// The object is built on first use and lives to the end of the program, so the reference stays
// valid.
const CLI::Validator& nonEmptyPath() {
  static const CLI::Validator check{
      [](const std::string& path) {
        return path.empty() ? std::string("the file name is empty") : std::string();
      },
      ""};
  return check;
}

// Anything other than omit means refuse, so the stricter policy is the fallback; the parser admits
// only these two words.
MissingPolicy InputOptions::missingPolicy() const {
  return missing == "omit" ? MissingPolicy::omit : MissingPolicy::refuse;
}

// The option is registered as text so that decimalValue, not the parser's own conversion, reads
// the number. The target is captured by reference and written only if the option is given. The
// help shows the value it holds at this moment, so a preset must be in place before the call.
CLI::Option* addDecimalOption(CLI::App& command, const std::string& names, int& target,
                              const std::string& description) {
  const std::string option = longestName(names);
  return command
      .add_option_function<std::string>(
          names, [&target, option](const std::string& text) { target = decimalValue(option, text); },
          description)
      ->default_str(std::to_string(target));
}

// Unlike the int form, an option that was not given stays distinguishable: the target remains
// empty, and the help shows no default.
CLI::Option* addDecimalOption(CLI::App& command, const std::string& names,
                              std::optional<int>& target, const std::string& description) {
  const std::string option = longestName(names);
  return command.add_option_function<std::string>(
      names, [&target, option](const std::string& text) { target = decimalValue(option, text); },
      description);
}

CLI::Option* addRealOption(CLI::App& command, const std::string& names,
                           std::optional<double>& target, const std::string& description) {
  const std::string option = firstLongName(names);
  return command.add_option_function<std::string>(
      names, [&target, option](const std::string& text) { target = realValue(option, text); },
      description);
}

// The default shown is a separate text that nothing ties to the target, so a change to the preset
// must be made in both places. std::to_string would print 1e-06 as 0.000001.
CLI::Option* addRealOption(CLI::App& command, const std::string& names, double& target,
                           const std::string& description, const std::string& shownDefault) {
  const std::string option = firstLongName(names);
  return command
      .add_option_function<std::string>(
          names, [&target, option](const std::string& text) { target = realValue(option, text); },
          description)
      ->default_str(shownDefault);
}

void addInputOptions(CLI::App& command, InputOptions& options) {
  command.add_option("input", options.input, "CSV file to read, or - for standard input")
      ->type_name("FILE")
      ->required();
  command.add_option("-c,--column", options.column,
                     "the series column: a header name or a 1-based position (default: the "
                     "file's only numeric column)")
      ->type_name("COLUMN");
  command.add_option("--header", options.header,
                     "whether the first row is a header: auto detects a row with any field "
                     "that is neither a number nor missing")
      ->type_name("MODE")
      ->check(CLI::IsMember({"auto", "yes", "no"}))
      ->capture_default_str();
  auto* index = command.add_option("--index", options.index,
                                   "the index column (dates, years) carried into the output and "
                                   "onto the chart's axis; default: a first column named like a "
                                   "date, year, time or period")
                    ->type_name("COLUMN");
  // The exclusion works in both directions, so --index with --no-index is refused in either order.
  command.add_flag("--no-index", options.noIndex, "number the rows instead of taking an index column")
      ->excludes(index);
  // Stored as one text; loadTable splits it at the commas.
  command.add_option("--na-values", options.naValues,
                     "the texts that mark a missing value, comma-separated (an empty cell and "
                     "every spelling of NaN, such as NAN or -nan, are always missing)")
      ->type_name("LIST")
      ->capture_default_str();
  command.add_option("--missing", options.missing,
                     "refuse: stop at a missing value the analysis needs; omit: leave missing "
                     "values out (a trend bridges the gaps inside the series' span and is "
                     "missing before its first and after its last value; bands leave out "
                     "their rows)")
      ->type_name("MODE")
      ->check(CLI::IsMember({"refuse", "omit"}))
      ->capture_default_str();
}

void addOutputOptions(CLI::App& command, OutputOptions& options) {
  command.add_option("-o,--output", options.output,
                     "write the CSV result to FILE instead of standard output (replaced only "
                     "when everything succeeded)")
      ->type_name("FILE")
      ->check(nonEmptyPath());
  command.add_option("--plot", options.plot,
                     "also draw the series and the results as an SVG chart in FILE.svg (not the "
                     "--output file)")
      ->type_name("FILE")
      ->check(nonEmptyPath());
}

// trendRequired changes only the help text. Nothing here enforces that a period or a weight is
// given, so the command has to test it when it runs, as bands does.
void addTrendOptions(CLI::App& command, TrendRequest& request, bool trendRequired,
                     const char* windowOption) {
  auto* period = addDecimalOption(
      command, "-p,--period", request.period,
      std::string("cut-off period of the Hodrick-Prescott trend, N samples (2 or more)") +
          (trendRequired ? "; this or --lamb is required" : ""));
  // Clears the default that addDecimalOption has just put into the help, so the preset period is
  // not presented as one the command would assume.
  period->type_name("N")->default_str("");
  auto* lambda = command
                     .add_option_function<std::string>(
                         "--lamb,--lambda",
                         [&request](const std::string& text) {
                           // Only the flag is set, since the weight depends on observations per
                           // year that may have to come from the index, known once the file is
                           // read. By the formula in the help, S = 12 gives 1600 * 3^4 = 129600
                           // and S = 1 gives 1600 / 256 = 6.25.
                           if (text == "ravn-uhlig") {
                             request.ravnUhlig = true;
                             return;
                           }
                           // from_chars would read inf and nan as numbers; a text without a single
                           // digit is turned away before it gets that far.
                           if (text.find_first_of("0123456789") == std::string::npos) {
                             throw UsageError("--lamb " + text + ": not a number (or ravn-uhlig)");
                           }
                           request.lambda = realValue("--lamb", text);
                         },
                         "the smoothing weight itself in place of --period (1600 for quarterly "
                         "data, 6.25 for annual, 129600 for monthly), or ravn-uhlig: 1600 (S / "
                         "4)^4 for S observations a year, from --per-year or the index's step")
                     ->type_name("X");
  period->excludes(lambda);
  command.add_option("--per-year", request.perYear,
                     "with --lamb ravn-uhlig: S observations a year (4 quarterly, 12 monthly, "
                     "52 weekly)")
      ->type_name("S");
  const std::string names = windowOption;
  // Keeps the long name in the request for later use: -w,--window is cut after its last comma to
  // --window, and --trend-window, having no comma, is kept whole.
  request.windowOption = names.substr(names.rfind(',') == std::string::npos ? 0 : names.rfind(',') + 1);
  addDecimalOption(command, windowOption, request.window,
                   "rolling trend: the trend of each window of N values (2 or more) ending at a "
                   "row, taken at its last value (one factorisation for all windows)")
      ->type_name("N");
  command.add_flag("--one-sided", request.oneSided,
                   "one-sided trend: each value from the values up to it only (the trend as it "
                   "was known at the time)");
}

void addHarmonicOptions(CLI::App& command, HarmonicRequest& request) {
  addDecimalOption(command, "-n,--harmonics", request.harmonics,
                   "number N of sinusoids to fit in turn (0 or more; 0: the mean alone)")
      ->type_name("N");
  addRealOption(command, "-t,--tolerance", request.tolerance,
                "convergence tolerance of the frequency iteration", "1e-06")
      ->type_name("X");
  command.add_option("--method", request.method,
                     "iteration: the frequency iteration's model; ml: refined by joint least "
                     "squares of every frequency and amplitude (with --missing omit: over the "
                     "present values)")
      ->type_name("METHOD")
      ->check(CLI::IsMember({"iteration", "ml"}))
      ->capture_default_str();
}

void addRegressOptions(CLI::App& command, RegressRequest& request) {
  addDecimalOption(command, "-d,--degree", request.degree, "degree N of the polynomial, 0 to 8")
      ->type_name("N");
  addDecimalOption(command, "--first", request.first, "index (0-based row) of the first point fitted")
      ->type_name("INDEX");
  addDecimalOption(command, "--span", request.span,
                   "the segment is --first .. --first + SPAN (SPAN + 1 points, SPAN 0 or more); "
                   "default: to the last value")
      ->type_name("SPAN");
  // Only the regress command gets this window. bands has registered -w and --window itself before
  // calling this function, and a second registration of the same names would throw.
  if (command.get_name() == "regress") {
    addDecimalOption(command, "-w,--window", request.window,
                     "regression channel: the fit of each trailing window of N values, taken at "
                     "its last value (one fixed filter for all windows; --first and --span do "
                     "not apply)")
        ->type_name("N");
  }
}

void checkOutputOptions(const OutputOptions& output, const FileIdentity& input, bool withCsv,
                        const std::vector<OutputTarget>& more) {
  // An empty path means no chart and passes, as do the spellings of standard output, which have no
  // extension to test.
  if (!output.plot.empty() && !meansStandardOutput(output.plot) && !endsWithSvg(output.plot)) {
    throw UsageError("--plot " + output.plot +
                     ": the chart is SVG; give a file name ending in .svg (or - for standard "
                     "output)");
  }
  std::vector<OutputTarget> targets = targetsOf(output, withCsv);
  targets.insert(targets.end(), more.begin(), more.end());
  checkOutputTargets(targets, input);
}

// The source is opened before the outputs are checked because the check compares them with the
// input's identity; reading starts only after it, so a refused output costs no parsing. The series
// comes back as the first column, with alsoColumns after it.
Table loadTable(const InputOptions& input, const OutputOptions& output,
                const std::vector<std::string>& alsoColumns, const std::vector<OutputTarget>& more) {
  FileSource source(input.input);
  checkOutputOptions(output, source.identity(), true, more);
  ReadRequest request;
  request.header = input.header == "yes"  ? HeaderMode::present
                   : input.header == "no" ? HeaderMode::absent
                                          : HeaderMode::detect;
  request.column = input.column;
  request.alsoColumns = alsoColumns;
  // Three cases: an empty name for --no-index, the given name for --index, and otherwise the
  // request left as constructed, which means detection.
  if (input.noIndex) request.index = std::string();
  else if (input.index) request.index = *input.index;
  // The list replaces the reader's own markers instead of adding to them. When the option is not
  // given, naValues still holds the default list, so the usual markers return through the loop.
  request.missingMarkers.clear();
  for (const std::string& marker : splitList(input.naValues)) {
    if (!marker.empty()) request.missingMarkers.push_back(marker);
  }
  return readTable(source, request);
}

// Needs a table with at least one column. Afterwards the first column and the index are moved
// from, while further columns stay usable, so anything that needs the index must run first.
Analysis analysisOf(Table& table, std::string title) {
  Analysis analysis;
  analysis.title = std::move(title);
  analysis.series = std::move(table.columns.front());
  analysis.index = std::move(table.index);
  return analysis;
}

// Compares spellings only and looks at no file: ./- counts as a file name.
bool meansStandardOutput(const std::string& path) {
  return path == "-" || path == "/dev/stdout" || path == "/dev/fd/1" || path == "/proc/self/fd/1";
}

void writeResults(const Analysis& analysis, const OutputOptions& options, bool withCsv,
                  std::vector<OutputTarget> more) {
  std::vector<OutputTarget> targets = targetsOf(options, withCsv);
  std::vector<std::string> warnings;
  // The chart is rendered to text at once, which also collects its warnings. The CSV is only given
  // a producer, which refers to the analysis; that is valid because writeOutputs runs before this
  // function returns.
  for (OutputTarget& target : targets) {
    if (target.option == "--plot") {
      target.text = renderChart(analysis, warnings);
    } else {
      target.produce = [&analysis](const TextSink& sink) { formatCsv(analysis, sink); };
    }
  }
  warn(warnings);
  // Added after the loop on purpose: the loop would hand each target not named --plot the CSV
  // producer, overwriting the content a command supplies for its own files.
  targets.insert(targets.end(), std::make_move_iterator(more.begin()),
                 std::make_move_iterator(more.end()));
  writeOutputs(targets);
}

// The hooks run in a fixed order: moreOutputs, prepare, title, compute, extend. moreOutputs,
// prepare and extend may be left unset and are tested before use; addOptions, title and compute
// are called untested, and an empty std::function throws. The result is copied into the returned
// function, so state its hooks share must be held by reference or pointer.
Command addSingleResultCommand(CLI::App& app, SingleResult result) {
  struct Options {
    InputOptions input;
    OutputOptions output;
  };
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand(result.name, result.description);
  addInputOptions(*command, options->input);
  result.addOptions(*command);
  addOutputOptions(*command, options->output);
  command->footer(std::string("Examples:\n") + result.examples);
  return {command, [options, result] {
            // Collected before the table is loaded so that their paths take part in the overwrite
            // check. Content that depends on compute therefore has to come from a producer that
            // runs later.
            const std::vector<OutputTarget> more =
                result.moreOutputs ? result.moreOutputs() : std::vector<OutputTarget>();
            Table table = loadTable(options->input, options->output, {}, more);
            // Runs while the table still has its series and index, and before the title, which may
            // mention what is settled here.
            if (result.prepare) result.prepare(table);
            Analysis analysis = analysisOf(table, result.title());
            analysis.lines.push_back(
                result.compute(analysis.series, options->input.missingPolicy()).line);
            analysis.cyclePanel = result.cyclePanel;
            // Runs after compute, so added rows do not enter the calculation, and before writing,
            // so they reach both the CSV and the chart.
            if (result.extend) result.extend(analysis);
            writeResults(analysis, options->output, true, more);
          }};
}

}  // namespace quillane::cli
