// Bad input and refused requests: the message on standard error names the problem (and for a
// file the place, as file:line:column), the exit status says which kind of failure it was,
// nothing reaches standard output, and --output is never created.
#include <filesystem>
#include <random>

#include "run_command.h"

namespace quillane::testing {
namespace {

constexpr int inputError = 1;
constexpr int usageError = 2;

const char* const goodFile = "a,b\n1,2\n3,4\n5,7\n8,6\n";

// A header of 100,000 columns over one row.
const char* wideFile() {
  static const std::string text = [] {
    std::string header, row;
    for (int k = 0; k < 100000; ++k) {
      header += (k ? ",c" : "c") + std::to_string(k);
      row += k ? ",1" : "1";
    }
    return header + "\n" + row + "\n";
  }();
  return text.c_str();
}

struct BadCase {
  const char* name;
  const char* fileText;  // written as in.csv
  std::vector<std::string> arguments;
  int exitCode;
  const char* message;  // a part of standard error
};

const BadCase badCases[] = {
    {"empty_file", "", {"trend", "-p", "4", "in.csv"}, inputError, "in.csv:1:1: the file is empty"},
    {"header_only", "a,b\n", {"trend", "-p", "4", "in.csv"}, inputError,
     "in.csv:2:1: no data rows after the header"},
    {"non_numeric_cell", "a,b\n1,2\n3,x4\n", {"trend", "-p", "4", "-c", "b", "in.csv"}, inputError,
     "in.csv:3:3: cell \"x4\" in column \"b\" is not a number"},
    {"cell_outside_double_range", "a,b\n1,2\n3,1e400\n", {"trend", "-p", "4", "-c", "b", "in.csv"},
     inputError, "in.csv:3:3: cell \"1e400\" in column \"b\" is outside the range of a double"},
    {"missing_column", goodFile, {"trend", "-p", "4", "-c", "price", "in.csv"}, inputError,
     "in.csv:1:1: no column named \"price\" (the columns are: a, b)"},
    {"column_past_the_last", goodFile, {"trend", "-p", "4", "-c", "3", "in.csv"}, inputError,
     "no column 3: the file has 2 columns"},
    {"ragged_rows", "a,b\n1,2\n3\n5,6\n", {"trend", "-p", "4", "-c", "b", "in.csv"}, inputError,
     "in.csv:3:1: row has 1 field, but line 1 has 2"},
    {"unclosed_quote", "a,b\n1,\"2\n3,4\n", {"trend", "-p", "4", "in.csv"}, inputError,
     "in.csv:2:3: quoted field is not closed"},
    {"column_past_the_only_one", "v\n1\n2\n", {"trend", "-p", "4", "-c", "2", "in.csv"}, inputError,
     "no column 2: the file has 1 column\n"},
    {"empty_components_name", goodFile, {"harmonic", "--components", "", "-c", "b", "in.csv"}, usageError,
     "--components: the file name is empty"},
    {"missing_file", nullptr, {"trend", "-p", "4", "absent.csv"}, inputError,
     "absent.csv: cannot open the file"},
    // The parser's own errors carry the prefix of every other error.
    {"unknown_option", goodFile, {"trend", "-p", "4", "--bogus", "-c", "b", "in.csv"}, usageError,
     "quillane: error: unknown option --bogus for 'quillane trend'"},
    {"no_subcommand", goodFile, {"in.csv"}, usageError,
     "quillane: error: unknown subcommand 'in.csv' (the subcommands are: trend, harmonic, bands"},
    {"degree_9", goodFile, {"regress", "--degree", "9", "-c", "b", "in.csv"}, usageError,
     "--degree 9: the degree must be between 0 and 8"},
    {"negative_degree", goodFile, {"regress", "--degree", "-1", "-c", "b", "in.csv"}, usageError,
     "--degree -1: the degree must be between 0 and 8"},
    {"period_0", goodFile, {"trend", "--period", "0", "-c", "b", "in.csv"}, usageError,
     "--period 0: the cut-off period must be 2 samples or more"},
    {"period_not_an_integer", goodFile, {"trend", "--period", "four", "-c", "b", "in.csv"}, usageError,
     "quillane: error: --period four: not a decimal integer"},
    {"one_value_for_a_trend", "a\n1\n", {"trend", "-p", "4", "in.csv"}, usageError,
     "the series has 1 value; a trend needs at least 2"},
    {"window_of_one", goodFile, {"trend", "-p", "4", "--window", "1", "-c", "b", "in.csv"}, usageError,
     "--window 1: a trend needs a window of at least 2 values"},
    // A window of 0 given is refused, not taken for "no window".
    {"window_of_zero", goodFile, {"trend", "-p", "4", "--window", "0", "-c", "b", "in.csv"}, usageError,
     "--window 0: a trend needs a window of at least 2 values"},
    {"window_past_the_series", goodFile, {"trend", "-p", "4", "--window", "5", "-c", "b", "in.csv"}, usageError,
     "--window 5: the series has only 4 values"},
    // Windows of the real-time results, and the bands' own name for the trend's window.
    {"bands_window_of_zero", goodFile, {"bands", "-f", "2", "--window", "0", "--centre", "a", "-c", "b", "in.csv"},
     usageError, "--window 0: the window of rolling bands must hold at least 1 value"},
    {"bands_window_past_the_series", goodFile,
     {"bands", "-f", "2", "--window", "5", "--centre", "a", "-c", "b", "in.csv"}, usageError,
     "--window 5: the series has only 4 values"},
    {"bands_trend_window_of_one", goodFile,
     {"bands", "-f", "2", "--around", "trend", "-p", "4", "--trend-window", "1", "-c", "b", "in.csv"},
     usageError, "--trend-window 1: a trend needs a window of at least 2 values"},
    {"channel_window_below_the_degree", goodFile,
     {"regress", "--window", "3", "--degree", "3", "-c", "b", "in.csv"}, usageError,
     "--window 3: the window of a regression channel of degree 3 must hold at least 4 values"},
    {"channel_with_a_missing_value", "a,b\n1,2\n3,\n5,7\n8,6\n",
     {"regress", "--window", "2", "-c", "b", "in.csv"}, inputError, "missing"},
    // A span of -1 given is refused, not taken for "to the end".
    {"span_minus_one", goodFile, {"regress", "--first", "1", "--span", "-1", "-c", "b", "in.csv"}, usageError,
     "--span -1: the span must be 0 or more"},
    {"span_past_the_end", goodFile, {"regress", "--first", "1", "--span", "3", "-c", "b", "in.csv"}, usageError,
     "--span 3 from --first 1 runs past the series end (last index 3)"},
    // Fewer points than coefficients: singular or nearly so, so no fit is worth returning.
    {"span_shorter_than_degree", goodFile,
     {"regress", "--degree", "3", "--first", "0", "--span", "2", "-c", "b", "in.csv"}, usageError,
     "--span 2: 3 points cannot determine 4 coefficients (--degree 3 needs at least 4 points)"},
    {"first_outside", goodFile, {"regress", "--first", "4", "-c", "b", "in.csv"}, usageError,
     "--first 4: the first index must lie in the series, 0 to 3"},
    {"negative_harmonics", goodFile, {"harmonic", "--harmonics", "-1", "-c", "b", "in.csv"}, usageError,
     "--harmonics -1: the number of harmonics must be 0 or more"},
    {"negative_tolerance", goodFile, {"harmonic", "--tolerance", "-1", "-c", "b", "in.csv"}, usageError,
     "--tolerance -1: the tolerance must be a finite number"},
    {"no_factor_above_zero", goodFile, {"bands", "--factors", "0,0", "--centre", "a", "-c", "b", "in.csv"}, usageError,
     "--factors: no factor is greater than 0 (a factor of 0 draws no pair)"},
    {"infinite_factor", goodFile, {"bands", "--factors", "1,inf", "--centre", "a", "-c", "b", "in.csv"},
     usageError, "--factors inf: every factor must be a finite number, 0 or more"},
    {"negative_factor", goodFile, {"bands", "--factors", "1,-1", "--centre", "a", "-c", "b", "in.csv"}, usageError,
     "--factors -1: every factor must be a finite number, 0 or more"},
    {"empty_factor_item", goodFile, {"bands", "--factors", "1,,2", "--centre", "a", "-c", "b", "in.csv"},
     usageError, "--factors 1,,2: an empty item"},
    {"trailing_factor_comma", goodFile, {"bands", "--factors", "1,2,", "--centre", "a", "-c", "b", "in.csv"},
     usageError, "--factors 1,2,: an empty item"},
    {"factor_not_a_number", goodFile, {"bands", "--factors", "1,x", "--centre", "a", "-c", "b", "in.csv"},
     usageError, "--factors 1,x: \"x\" is not a number"},
    {"bands_without_centre", goodFile, {"bands", "--factors", "1,2", "-c", "b", "in.csv"}, usageError,
     "bands needs a centre line"},
    {"bands_around_trend_without_period", goodFile,
     {"bands", "--factors", "1,2", "--around", "trend", "-c", "b", "in.csv"}, usageError,
     "--around trend needs --period"},
    {"bands_around_trend_period_0", goodFile,
     {"bands", "--factors", "1,2", "--around", "trend", "--period", "0", "-c", "b", "in.csv"}, usageError,
     "--period 0: the cut-off period must be 2 samples or more"},
    // Names and cells from the file reach the terminal as UTF-8 with their control bytes
    // escaped: a byte that is not UTF-8 becomes U+FFFD, an escape sequence stays inert.
    {"header_names_not_utf8_listed", "a\xff,b\x1b[31m\n1,2\n", {"trend", "-p", "4", "-c", "zz", "in.csv"},
     inputError, "(the columns are: a\xEF\xBF\xBD, b\\x1b[31m)"},
    {"header_name_not_utf8_in_a_missing_value", "a\xfe\n1\n\"\"\n2\n", {"trend", "-p", "4", "in.csv"},
     inputError, "in.csv:3:1: missing value (an empty cell) in column \"a\xEF\xBF\xBD\""},
    {"cell_with_control_bytes", "v\n1\n\xff\x1bq\n", {"trend", "-p", "4", "in.csv"}, inputError,
     "in.csv:3:1: cell \"\xEF\xBF\xBD\\x1bq\" in column \"v\" is not a number"},
    {"long_cell_cut_between_characters", "v\n1\n\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\xc3\xa9\xc3\xa9\"\n",
     {"trend", "-p", "4", "in.csv"}, inputError, "cell \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\" in column"},
    {"file_name_with_an_escape_sequence", nullptr, {"trend", "-p", "4", "x\x1b]0;t\x07\xff.csv"}, inputError,
     "x\\x1b]0;t\\x07\xEF\xBF\xBD.csv: cannot open the file"},
    // lambda 0 cannot bridge a gap inside the span (the trend is the series itself there),
    // however the missing value is spelled; the whole, one-sided and band trends alike.
    {"lambda_0_omit_gap", "a\n1\n2\nNA\n4\n5\n", {"trend", "--lamb", "0", "--missing", "omit", "in.csv"},
     usageError, "in.csv:4:1: --lamb 0 --missing omit: missing value (\"NA\") inside the span of "
     "column \"a\": lambda 0 cannot bridge missing values"},
    {"lambda_0_omit_gap_one_sided", "a\n1\n2\n\"\"\n4\n5\n",
     {"trend", "--lamb", "0", "--missing", "omit", "--one-sided", "in.csv"}, usageError,
     "in.csv:4:1: --lamb 0 --missing omit: missing value (an empty cell) inside the span"},
    {"lambda_0_omit_gap_bands", "a\n1\n2\n-nan\n4\n5\n",
     {"bands", "--factors", "1,2", "--around", "trend", "--lamb", "0", "--missing", "omit", "in.csv"},
     usageError, "in.csv:4:1: --lamb 0 --missing omit: missing value (\"-nan\") inside the span"},
    // Every spelling of a NaN is a missing value: refused without --missing omit.
    {"nan_spelled_NAN", "a\n1\n2\nNAN\n4\n", {"trend", "-p", "4", "in.csv"}, inputError,
     "in.csv:4:1: missing value (\"NAN\") in column \"a\": the trend needs every value"},
    {"nan_spelled_Nan", "a\n1\n2\nNan\n4\n", {"trend", "-p", "4", "in.csv"}, inputError,
     "in.csv:4:1: missing value (\"Nan\") in column \"a\""},
    {"nan_spelled_with_payload", "a\n1\n2\nnan(1)\n4\n", {"trend", "-p", "4", "in.csv"}, inputError,
     "in.csv:4:1: missing value (\"nan(1)\") in column \"a\""},
    {"nan_spelled_signed", "a\n1\n2\n+NaN\n4\n", {"trend", "-p", "4", "in.csv"}, inputError,
     "in.csv:4:1: missing value (\"+NaN\") in column \"a\""},
    {"omit_leaves_one_value", "a\nNA\n3\nnan\n", {"trend", "-p", "4", "--missing", "omit", "in.csv"},
     inputError, "in.csv: column \"a\" under --missing omit: fewer than two values are present"},
    {"lamb_ravn_uhlig_without_step", "a\n1\n2\n4\n3\n", {"trend", "--lamb", "ravn-uhlig", "in.csv"},
     usageError, "--lamb ravn-uhlig needs the observations per year: give --per-year S"},
    {"per_year_without_ravn_uhlig", "a\n1\n2\n4\n3\n", {"trend", "--lamb", "1600", "--per-year", "4", "in.csv"},
     usageError, "--per-year goes with --lamb ravn-uhlig"},
    {"per_year_0", "a\n1\n2\n4\n3\n", {"trend", "--lamb", "ravn-uhlig", "--per-year", "0", "in.csv"},
     usageError, "--per-year 0: observations per year must be a finite number greater than 0"},
    {"lamb_neither_number_nor_rule", "a\n1\n2\n4\n3\n", {"trend", "--lamb", "quarterly", "in.csv"},
     usageError, "--lamb quarterly: not a number (or ravn-uhlig)"},
    // A line break in an argument cannot forge a message line of its own: it is escaped.
    {"file_name_with_a_line_break", nullptr, {"trend", "-p", "4", "a\nquillane: error: forged.csv"},
     inputError, "a\\x0aquillane: error: forged.csv: cannot open the file"},
    {"column_with_a_line_break", goodFile, {"trend", "-p", "4", "-c", "x\ny", "in.csv"}, inputError,
     "no column named \"x\\x0ay\""},
    {"lamb_with_a_line_break", goodFile, {"trend", "--lamb", "5\nx", "-c", "b", "in.csv"}, usageError,
     "5\\x0ax"},
    {"period_with_a_line_break", goodFile, {"trend", "--period", "4\n", "-c", "b", "in.csv"}, usageError,
     "--period 4\\x0a: not a decimal integer"},
    {"factors_with_a_line_break", goodFile, {"bands", "--factors", "1,\n2", "--centre", "a", "-c", "b", "in.csv"},
     usageError, "\\x0a2"},
    {"unknown_option_with_a_line_break", goodFile, {"trend", "-p", "4", "--bo\ngus", "in.csv"}, usageError,
     "unknown option --bo\\x0agus for 'quillane trend'\nquillane: see 'quillane trend --help'\n"},
    // Real options read as strictly as integer options: no hexadecimal, no blanks, nothing
    // beyond a double (the text shown as written, not as inf or 0).
    {"lamb_hexadecimal", goodFile, {"trend", "--lamb", "0x10", "-c", "b", "in.csv"}, usageError,
     "quillane: error: --lamb 0x10: not a decimal number"},
    {"lamb_with_a_leading_blank", goodFile, {"trend", "--lamb", " 5", "-c", "b", "in.csv"}, usageError,
     "quillane: error: --lamb  5: not a decimal number"},
    {"lamb_beyond_a_double", goodFile, {"trend", "--lamb", "1.8e308", "-c", "b", "in.csv"}, usageError,
     "quillane: error: --lamb 1.8e308: outside the range of a double"},
    {"tolerance_below_a_double", goodFile, {"harmonic", "-t", "1e-400", "-c", "b", "in.csv"}, usageError,
     "quillane: error: --tolerance 1e-400: outside the range of a double"},
    {"harmonics_beyond_what_the_series_carries", goodFile,
     {"harmonic", "--harmonics", "2147483647", "-c", "b", "in.csv"}, usageError,
     "--harmonics 2147483647: a series of 4 values carries at most 2 sinusoids"},
    {"utf16_file_named_as_such", "\xFF\xFEv", {"trend", "-p", "4", "in.csv"}, inputError,
     "in.csv: the file is UTF-16 text: the command reads UTF-8"},
    {"hundred_thousand_columns_listed_briefly", wideFile(), {"trend", "-p", "4", "-c", "zz", "in.csv"},
     inputError, "(the columns are: c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, ... (99988 more))"},
    // "candidates" holds "date" but names no date: it is a numeric column like the other.
    {"first_column_named_candidates_not_an_index", "candidates,v\n1,2\n2,3\n3,5\n",
     {"trend", "-p", "4", "in.csv"}, inputError, "2 numeric columns: choose the series with --column"},
    // Bidirectional overrides and isolates would turn the text after them around.
    {"column_with_bidirectional_overrides", goodFile,
     {"trend", "-p", "4", "-c", "\u202e\u2066x\u2069\u202c", "in.csv"}, inputError,
     "no column named \"\\u202e\\u2066x\\u2069\\u202c\""},
};

// Standard error holds well-formed UTF-8, no control byte but its line breaks and no
// bidirectional formatting character.
void expectShowable(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    EXPECT_TRUE(c >= 0x20 || c == '\n') << "control byte " << int(c) << " in: " << text;
    EXPECT_NE(c, 0x7F) << text;
    if (c == 0xE2 && i + 2 < text.size()) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      const auto third = static_cast<unsigned char>(text[i + 2]);
      const bool overrides = second == 0x80 && third >= 0xAA && third <= 0xAE;
      const bool isolates = second == 0x81 && third >= 0xA6 && third <= 0xA9;
      EXPECT_FALSE(overrides || isolates) << "bidirectional control in: " << text;
    }
    const std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    ASSERT_NE(length, 0u) << "not UTF-8 at byte " << i << " of: " << text;
    ASSERT_LE(i + length, text.size()) << text;
    for (std::size_t k = 1; k < length; ++k) {
      ASSERT_EQ(static_cast<unsigned char>(text[i + k]) & 0xC0, 0x80) << "not UTF-8 at byte " << i;
    }
    i += length;
  }
}

// Test names carry the case name; the default would print the bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInput, RefusedWithMessageAndNoOutput) {
  const BadCase& c = GetParam();
  const auto directory = scratchDirectory();
  if (c.fileText != nullptr) writeText(directory / "in.csv", c.fileText);
  std::vector<std::string> arguments = c.arguments;
  arguments.insert(arguments.begin() + 1, {"--output", "out.csv", "--plot", "out.svg"});
  if (c.arguments.size() == 1) arguments = c.arguments;  // no subcommand to take the options
  const CommandResult run = runQuillane(arguments, directory);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_NE(run.err.find(c.message), std::string::npos) << "stderr: " << run.err;
  expectShowable(run.err);
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(std::filesystem::exists(directory / "out.csv"));
  EXPECT_FALSE(std::filesystem::exists(directory / "out.svg"));
}

INSTANTIATE_TEST_SUITE_P(Table, BadInput, ::testing::ValuesIn(badCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Text in UTF-16 without a byte-order mark is named too (read as bytes, its NULs would only
// give "no data rows after the header"); a last line without a line break is used and said.
TEST(Input, WideTextRefusedAndAnUnendedLastLineSaid) {
  const auto directory = scratchDirectory();
  writeText(directory / "wide.csv", std::string("v\0\n\0" "1\0\n\0", 8));
  const CommandResult wide = runQuillane({"trend", "-p", "4", "wide.csv"}, directory);
  EXPECT_EQ(wide.exitCode, inputError);
  EXPECT_NE(wide.err.find("wide.csv: the file is UTF-16 text"), std::string::npos) << wide.err;
  EXPECT_EQ(wide.out, "");

  writeText(directory / "cut.csv", "v\n1\n2\n3\n45");
  const CommandResult cut = runQuillane({"trend", "-p", "4", "cut.csv"}, directory);
  EXPECT_EQ(cut.exitCode, 0) << cut.err;
  EXPECT_NE(cut.err.find("warning: cut.csv:5: the last line ends without a line break: if the "
                         "file was cut short, its last value may be incomplete"),
            std::string::npos)
      << cut.err;
  EXPECT_NE(cut.out.find("\n45,"), std::string::npos) << cut.out;
  writeText(directory / "whole.csv", "v\n1\n2\n3\n45\n");
  EXPECT_EQ(runQuillane({"trend", "-p", "4", "whole.csv"}, directory).err, "");
}

// The demo's chart goes to ./demo.svg by default, but a file there is replaced only when named.
TEST(Demo, ReplacesAnExistingChartOnlyWhenNamed) {
  const auto directory = scratchDirectory();
  writeText(directory / "demo.svg", "previous\n");
  const CommandResult unasked = runQuillane({"demo"}, directory);
  EXPECT_EQ(unasked.exitCode, usageError);
  EXPECT_NE(unasked.err.find("--plot demo.svg: the file exists and the demo does not replace it "
                             "unasked: give --plot demo.svg to replace it, or --plot with another "
                             "name"),
            std::string::npos)
      << unasked.err;
  EXPECT_EQ(readText(directory / "demo.svg"), "previous\n");
  EXPECT_EQ(unasked.out, "");
  const CommandResult named = runQuillane({"demo", "--plot", "demo.svg"}, directory);
  EXPECT_EQ(named.exitCode, 0) << named.err;
  EXPECT_NE(readText(directory / "demo.svg").find("<svg"), std::string::npos);
}

// A column name holding a right-to-left override reaches the chart as its escape, so the
// chart's own words after it ("minus trend") keep their order.
TEST(Chart, BidirectionalOverridesShownNotApplied) {
  const auto directory = scratchDirectory();
  writeText(directory / "in.csv", "\xE2\x80\xAEv\xE2\x81\xA7\n1\n2\n3\n5\n8\n13\n");
  const CommandResult run = runQuillane({"trend", "-p", "4", "--plot", "out.svg", "in.csv"}, directory);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string svg = readText(directory / "out.svg");
  EXPECT_NE(svg.find("\\u202ev\\u2067"), std::string::npos) << svg;
  EXPECT_EQ(svg.find("\xE2\x80\xAE"), std::string::npos);
  EXPECT_EQ(svg.find("\xE2\x81\xA7"), std::string::npos);
}

// A failed run leaves an existing --output file exactly as it was, and no temporary beside it.
TEST(Output, FailureKeepsThePreviousFile) {
  const auto directory = scratchDirectory();
  writeText(directory / "in.csv", "a\n1\n2\nx\n");
  writeText(directory / "out.csv", "previous\n");
  const CommandResult run = runQuillane({"trend", "-p", "4", "-o", "out.csv", "in.csv"}, directory);
  EXPECT_EQ(run.exitCode, inputError);
  EXPECT_EQ(readText(directory / "out.csv"), "previous\n");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) ++entries;
  EXPECT_EQ(entries, 5u);  // in.csv, out.csv, and the three files of the run itself
}

// The chart and the CSV on one target would leave only one of them: refused before either is
// written, whichever way the path is spelt.
TEST(Output, OneTargetForCsvAndChartRefused) {
  struct Case {
    std::vector<std::string> outputs;
    const char* message;
  };
  const Case cases[] = {
      {{"-o", "out.svg", "--plot", "./out.svg"}, "--output out.svg and --plot ./out.svg name the same file"},
      {{"--plot", "-"}, "--plot -: --output goes to standard output too"},
  };
  for (const Case& c : cases) {
    const auto directory = scratchDirectory();
    writeText(directory / "in.csv", goodFile);
    std::vector<std::string> arguments{"trend", "-p", "4"};
    arguments.insert(arguments.end(), c.outputs.begin(), c.outputs.end());
    arguments.push_back("in.csv");
    const CommandResult run = runQuillane(arguments, directory);
    EXPECT_EQ(run.exitCode, usageError) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << "stderr: " << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(directory / "out.svg")) << c.message;
  }
}

// Past the measured conditioning limits the command warns on standard error and still answers.
TEST(Conditioning, WarnsPastMeasuredLimits) {
  const auto directory = scratchDirectory();
  std::string text = "v\n";
  for (int i = 0; i < 300; ++i) text += std::to_string(i % 7) + "\n";
  writeText(directory / "in.csv", text);
  const CommandResult trend = runQuillane({"trend", "-p", "2000", "in.csv"}, directory);
  EXPECT_EQ(trend.exitCode, 0);
  EXPECT_NE(trend.err.find("warning: --period 2000: the trend keeps only about"), std::string::npos)
      << trend.err;
  const CommandResult fit = runQuillane({"regress", "-d", "8", "in.csv"}, directory);
  EXPECT_EQ(fit.exitCode, 0);
  EXPECT_NE(fit.err.find("warning: --degree 8 up to index 299"), std::string::npos) << fit.err;
  const CommandResult quiet = runQuillane({"regress", "-d", "1", "in.csv"}, directory);
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.err, "");
}

// Trend warnings follow the measured digits between measured periods (interpolated in the
// logarithm of the period), and past the measurements or once lambda reaches 2^53 they say that
// no digits are left instead of quoting the last measurement; echoed arguments keep their form.
struct WarningCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* warning;    // a part of standard error; nullptr: no warning at all
  const char* notQuoted;  // must not appear in standard error; nullptr: no such check
};

const WarningCase warningCases[] = {
    {"period_400_measured_above_8_digits", {"trend", "-p", "400"}, nullptr, nullptr},
    {"period_500_interpolated",
     {"trend", "-p", "500"},
     "warning: --period 500: the trend keeps only about 7.9 significant digits (interpolated "
     "between the measurements at periods 400 and 1000",
     nullptr},
    {"period_30000_past_the_measurements",
     {"trend", "-p", "30000"},
     "warning: --period 30000: past the longest measured period (20000) the trend keeps no "
     "significant digits",
     "2.2"},
    {"period_1000000_lambda_past_2_53",
     {"trend", "-p", "1000000"},
     "is 2^53 or more, so 1 + lambda rounds to lambda: the trend keeps no significant digits",
     "2.2"},
    // A weight given as lambda gets the warnings of the period it stands for, interpolated in
    // the logarithm of lambda between the weights of the measured periods (4e7 lies between
    // those of periods 400 and 1000, as period 500 does).
    {"lambda_1600_quiet", {"trend", "--lamb", "1600"}, nullptr, nullptr},
    {"lambda_interpolated_between_measured_periods",
     {"trend", "--lamb", "4e7"},
     "warning: --lamb 4e+07: the trend keeps only about 7.9 significant digits (interpolated "
     "between the measurements by lambda",
     nullptr},
    {"lambda_past_the_longest_measured_period",
     {"trend", "--lamb", "2.5e15"},
     "warning: --lamb 2.5e+15: past the longest measured period (20000, lambda 1e+14) the trend "
     "keeps no significant digits",
     "2.2"},
    {"lambda_past_2_53", {"trend", "--lamb", "1e16"}, "is 2^53 or more, so 1 + lambda rounds to lambda", nullptr},
    {"lambda_of_bands_around_a_trend",
     {"bands", "--factors", "1,2", "--around", "trend", "--lamb", "1e12"},
     "warning: --lamb 1e+12: the trend keeps only about 3.3 significant digits",
     nullptr},
    {"tolerance_in_shortest_form",
     {"harmonic", "--tolerance", "3"},
     "warning: --tolerance 3: 2 or more runs no iteration",
     "3.0"},
};

void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

class Warnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(Warnings, SayWhatIsLeft) {
  const WarningCase& c = GetParam();
  const auto directory = scratchDirectory();
  std::string text = "v\n";
  for (int i = 0; i < 300; ++i) text += std::to_string(i % 7) + "\n";
  writeText(directory / "in.csv", text);
  std::vector<std::string> arguments = c.arguments;
  arguments.push_back("in.csv");
  const CommandResult run = runQuillane(arguments, directory);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  if (c.warning == nullptr) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_NE(run.err.find(c.warning), std::string::npos) << run.err;
  }
  if (c.notQuoted != nullptr) EXPECT_EQ(run.err.find(c.notQuoted), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Table, Warnings, ::testing::ValuesIn(warningCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever the file holds, the command ends with a status of its own, never by a signal.
TEST(Robustness, ArbitraryFilesNeverCrash) {
  const auto directory = scratchDirectory();
  const std::string alphabet = ",,,\"\n\n\r0123456789.-+eEnaif \t\x01\xff";
  std::mt19937 random(20240601u);
  for (int file = 0; file < 60; ++file) {
    std::string text;
    const int length = static_cast<int>(random() % 200);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    writeText(directory / "in.csv", text);
    for (const char* command : {"trend", "regress"}) {
      const std::vector<std::string> arguments =
          std::string(command) == "trend" ? std::vector<std::string>{"trend", "-p", "3", "--plot", "out.svg", "in.csv"}
                                          : std::vector<std::string>{"regress", "-d", "8", "--plot", "out.svg", "in.csv"};
      const CommandResult run = runQuillane(arguments, directory);
      EXPECT_TRUE(run.exitCode == 0 || run.exitCode == inputError || run.exitCode == usageError)
          << "status " << run.exitCode << " for file #" << file << ": " << run.err;
    }
  }
}

}  // namespace
}  // namespace quillane::testing
