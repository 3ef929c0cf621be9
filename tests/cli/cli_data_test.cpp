// Real data with dates and gaps: statsmodels' weekly Mauna Loa CO2 (59 empty cells, a date
// column) and its El Nino table (a YEAR column and twelve monthly columns). Missing values
// stop the analyses that need every value at the cell's place; the index column is carried
// into the output; a file of several numeric columns needs --column.
#include <cmath>
#include <cstdlib>
#include <sstream>

#include <quillane.h>
#include <quillane_toolkit.h>

#include "run_command.h"
#include "support/exact.h"

namespace quillane::testing {
namespace {

namespace fs = std::filesystem;

constexpr int inputError = 1;
const fs::path dataDirectory = QUILLANE_DATA_DIR;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::stringstream stream(text);
  std::string line;
  while (std::getline(stream, line)) result.push_back(line);
  return result;
}

std::string field(const std::string& line, std::size_t index) {
  std::size_t begin = 0;
  for (std::size_t i = 0; i < index; ++i) begin = line.find(',', begin) + 1;
  return line.substr(begin, line.find(',', begin) - begin);
}

// co2.csv with every empty cell replaced by `marker`.
std::string co2WithMarker(const std::string& marker) {
  std::string text;
  for (const std::string& line : lines(readText(dataDirectory / "co2.csv"))) {
    text += line + (line.back() == ',' ? marker : "") + "\n";
  }
  return text;
}

struct MissingCase {
  const char* name;
  const char* marker;  // replaces the empty cells of co2.csv ("" keeps them)
  std::vector<std::string> arguments;
  int exitCode;
  const char* message;
};

// The first gap of co2.csv is on line 8 (row 6), the cell at column 10.
const MissingCase missingCases[] = {
    {"empty_cell", "", {"trend", "--lamb", "129600"}, inputError,
     "co2.csv:8:10: missing value (an empty cell) in column \"co2\": the trend needs every value; "
     "--missing omit leaves the missing values out"},
    {"NA", "NA", {"trend", "--lamb", "129600"}, inputError, "co2.csv:8:10: missing value (\"NA\")"},
    {"NaN", "NaN", {"trend", "-p", "52"}, inputError, "co2.csv:8:10: missing value (\"NaN\")"},
    {"nan", "nan", {"trend", "-p", "52"}, inputError, "co2.csv:8:10: missing value (\"nan\")"},
    {"null", "null", {"trend", "-p", "52"}, inputError, "co2.csv:8:10: missing value (\"null\")"},
    {"marker_of_ones_own", "-999", {"trend", "-p", "52", "--na-values", "-999"}, inputError,
     "co2.csv:8:10: missing value (\"-999\")"},
    {"marker_not_declared_is_a_number", "-999", {"trend", "-p", "52"}, 0, ""},
    {"harmonic_model_needs_every_value", "", {"harmonic", "--missing", "omit"}, inputError,
     "co2.csv:8:10: missing value (an empty cell) in column \"co2\": a harmonic model needs every value"},
    {"rolling_trend_needs_every_value", "", {"trend", "-p", "52", "--window", "104"},
     inputError, "a rolling trend needs every value; --missing omit leaves the missing values out"},
    {"rolling_trend_omits_the_gaps", "", {"trend", "-p", "52", "--window", "104", "--missing", "omit"},
     0, "each window's trend bridges the gaps inside its span"},
    // Every spelling of a NaN is missing, and --missing omit leaves it out.
    {"NAN_omitted", "NAN", {"trend", "-p", "52", "--missing", "omit"}, 0, "59 missing values of \"co2\" left out"},
    {"minus_nan_omitted", "-nan", {"trend", "-p", "52", "--missing", "omit"}, 0, "59 missing values of \"co2\" left out"},
    {"nan_payload_omitted", "nan(0x1)", {"trend", "-p", "52", "--missing", "omit"}, 0, "59 missing values of \"co2\" left out"},
    {"Nan_refused", "Nan", {"trend", "-p", "52"}, inputError, "co2.csv:8:10: missing value (\"Nan\")"},
    {"segment_clear_of_gaps", "", {"regress", "--degree", "2", "--first", "500", "--span", "400"}, 0, ""},
    {"segment_over_a_gap", "", {"regress", "--degree", "2", "--first", "900", "--span", "100"},
     inputError, "co2.csv:954:10: missing value (an empty cell) in column \"co2\": the fitted segment"},
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingValues : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingValues, StopAtTheCellOrUseWhatIsThere) {
  const MissingCase& c = GetParam();
  const auto directory = scratchDirectory();
  writeText(directory / "co2.csv", co2WithMarker(c.marker));
  std::vector<std::string> arguments = c.arguments;
  arguments.insert(arguments.end(), {"-o", "out.csv", "co2.csv"});
  const CommandResult run = runQuillane(arguments, directory);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  EXPECT_EQ(fs::exists(directory / "out.csv"), c.exitCode == 0);
}

INSTANTIATE_TEST_SUITE_P(Co2, MissingValues, ::testing::ValuesIn(missingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --missing omit: the trend through the gaps is the weighted trend with weight 0 at each
// missing value, bit for bit, and the command says what it left out.
TEST(MissingOmitted, TrendBridgesTheGaps) {
  const auto directory = scratchDirectory();
  const CommandResult run = runQuillane(
      {"trend", "--lamb", "129600", "--missing", "omit", (dataDirectory / "co2.csv").string()}, directory);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("quillane: note: --missing omit: 59 missing values of \"co2\" left out"),
            std::string::npos)
      << run.err;
  std::vector<double> series, weights;
  for (const std::string& line : lines(readText(dataDirectory / "co2.csv"))) {
    if (line.rfind("date", 0) == 0) continue;
    const std::string value = field(line, 1);
    series.push_back(value.empty() ? std::nan("") : std::strtod(value.c_str(), nullptr));
    weights.push_back(value.empty() ? 0.0 : 1.0);
  }
  double block[7];
  ASSERT_EQ(quillane_hp_block_from_lambda(129600, block), QUILLANE_OK);
  std::vector<double> trend(series.size());
  ASSERT_EQ(quillane_hp_trend_weighted(block, static_cast<std::int32_t>(series.size()), series.data(),
                                       weights.data(), trend.data()),
            QUILLANE_OK);
  const auto output = lines(run.out);
  ASSERT_EQ(output.size(), series.size() + 1);
  for (std::size_t row = 0; row < series.size(); ++row) {
    const double written = std::strtod(field(output[row + 1], 2).c_str(), nullptr);
    EXPECT_SAME_BITS(written, trend[row]) << "row " << row;
  }
}

// Bands around a column with gaps: the rows with a missing value are left out, sigma is taken
// over the others, and the bands there are not written.
TEST(MissingOmitted, BandsLeaveOutTheRows) {
  const auto directory = scratchDirectory();
  writeText(directory / "in.csv", "y,c\n1,1.5\n4,\n2,2\n5,4.5\nNA,3\n3,2\n");
  const CommandResult refused =
      runQuillane({"bands", "-f", "1,2", "-c", "y", "--centre", "c", "in.csv"}, directory);
  EXPECT_EQ(refused.exitCode, inputError);
  EXPECT_NE(refused.err.find("in.csv:3:3: missing value (an empty cell) in column \"c\": the bands"),
            std::string::npos)
      << refused.err;
  const CommandResult run = runQuillane(
      {"bands", "-f", "1,2", "-c", "y", "--centre", "c", "--missing", "omit", "in.csv"}, directory);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("2 rows with a missing value left out of the bands (sigma over the 4 others)"),
            std::string::npos)
      << run.err;
  const double present[][2] = {{1, 1.5}, {2, 2}, {5, 4.5}, {3, 2}};
  double y[4], c[4], upper1[4], lower1[4], upper2[4], lower2[4];
  for (int i = 0; i < 4; ++i) {
    y[i] = present[i][0];
    c[i] = present[i][1];
  }
  sigmaBands(4, 1, 2, y, c, upper1, lower1, upper2, lower2);
  const auto output = lines(run.out);
  ASSERT_EQ(output.size(), 7u);
  const std::size_t rowOf[] = {1, 3, 4, 6};  // output lines of the present rows
  for (int i = 0; i < 4; ++i) {
    EXPECT_SAME_BITS(std::strtod(field(output[rowOf[i]], 2).c_str(), nullptr), upper1[i]);
    EXPECT_SAME_BITS(std::strtod(field(output[rowOf[i]], 5).c_str(), nullptr), lower2[i]);
  }
  EXPECT_EQ(field(output[2], 2), "nan");
  EXPECT_EQ(field(output[5], 5), "nan");
}

// The date column of co2.csv comes first in the output, cell for cell, beside the series
// (missing cells written as nan) and its fit.
TEST(Index, DatesCarriedIntoTheOutput) {
  const auto directory = scratchDirectory();
  const CommandResult run = runQuillane(
      {"regress", "--degree", "1", "--first", "500", "--span", "400", (dataDirectory / "co2.csv").string()},
      directory);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto input = lines(readText(dataDirectory / "co2.csv"));
  const auto output = lines(run.out);
  ASSERT_EQ(output.size(), input.size());
  EXPECT_EQ(output[0], "date,co2,fitted");
  for (std::size_t row = 1; row < input.size(); ++row) {
    EXPECT_EQ(field(output[row], 0), field(input[row], 0)) << "line " << row + 1;
    // The value in shortest form reads back to the same double ("315.0" is written 315).
    const std::string value = field(input[row], 1);
    if (value.empty()) {
      EXPECT_EQ(field(output[row], 1), "nan") << "line " << row + 1;
    } else {
      EXPECT_EQ(std::strtod(field(output[row], 1).c_str(), nullptr), std::strtod(value.c_str(), nullptr))
          << "line " << row + 1;
    }
  }
}

// The chart's axis is labelled by the dates, and eight-digit dates (19580329) are spaced so
// that neighbouring labels do not overlap: at about 7.5 px a character of the 12 px face,
// the centres of two labels lie at least one label's width apart.
TEST(Index, DateLabelsOnTheChartDoNotOverlap) {
  const auto directory = scratchDirectory();
  const CommandResult run = runQuillane({"trend", "--lamb", "129600", "--missing", "omit", "--plot", "co2.svg",
                                         (dataDirectory / "co2.csv").string()},
                                        directory);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string svg = readText(directory / "co2.svg");
  std::vector<double> centres;
  const std::string opening = "<text x=\"";
  for (std::size_t at = svg.find(opening); at != std::string::npos; at = svg.find(opening, at + 1)) {
    const std::size_t close = svg.find("</text>", at);
    const std::size_t start = svg.rfind('>', close) + 1;
    const std::string label = svg.substr(start, close - start);
    if (label.size() == 8 && (label.rfind("19", 0) == 0 || label.rfind("20", 0) == 0)) {
      centres.push_back(std::strtod(svg.c_str() + at + opening.size(), nullptr));
    }
  }
  ASSERT_GE(centres.size(), 2u) << "no date labels on the axis";
  for (std::size_t k = 1; k < centres.size(); ++k) {
    if (centres[k] <= centres[k - 1]) continue;  // the cycle panel's axis starts again
    EXPECT_GE(centres[k] - centres[k - 1], 8 * 7.5) << "labels " << k - 1 << " and " << k;
  }
}

// The index chosen by name or position, detected from the header, or left out.
TEST(Index, ChosenDetectedOrLeftOut) {
  const auto directory = scratchDirectory();
  const std::string elnino = (dataDirectory / "elnino.csv").string();
  const struct {
    std::vector<std::string> options;
    const char* header;
    const char* firstRow;  // its first field
  } cases[] = {
      {{"--column", "JAN"}, "YEAR,JAN,trend", "1950"},
      {{"--column", "JAN", "--no-index"}, "JAN,trend", "23.11"},
      {{"--column", "MAR", "--index", "DEC"}, "DEC,MAR,trend", "21.800"},
      {{"--column", "2", "--index", "1"}, "YEAR,JAN,trend", "1950"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments{"trend", "--lamb", "100"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(elnino);
    const CommandResult run = runQuillane(arguments, directory);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto output = lines(run.out);
    ASSERT_EQ(output.size(), 62u);
    EXPECT_EQ(output[0], c.header);
    EXPECT_EQ(field(output[1], 0), c.firstRow) << c.header;
  }
}

// Several numeric columns and no --column: refused, with the candidates listed (the index
// column is not one of them).
TEST(ColumnChoice, SeveralNumericColumnsListed) {
  const auto directory = scratchDirectory();
  const CommandResult elnino =
      runQuillane({"trend", "-p", "12", (dataDirectory / "elnino.csv").string()}, directory);
  EXPECT_EQ(elnino.exitCode, inputError);
  EXPECT_NE(elnino.err.find("elnino.csv:1:1: 12 numeric columns: choose the series with --column "
                            "(by name or 1-based position): JAN, FEB, MAR, APR, MAY, JUN, JUL, "
                            "AUG, SEP, OCT, NOV, DEC"),
            std::string::npos)
      << elnino.err;
  EXPECT_EQ(elnino.out, "");
  const CommandResult co2 = runQuillane(
      {"regress", "--first", "500", "--span", "10", (dataDirectory / "co2.csv").string()}, directory);
  EXPECT_EQ(co2.exitCode, 0) << "one numeric column beside the date is taken: " << co2.err;
}

// A first row that is numbers and missing cells only is data, not a header.
TEST(Header, FirstRowWithMissingCellsIsData) {
  const auto directory = scratchDirectory();
  writeText(directory / "in.csv", "1,NA\n2,\n3,4\n5,6\n8,9\n");
  const CommandResult run = runQuillane({"trend", "-p", "4", "-c", "1", "in.csv"}, directory);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto output = lines(run.out);
  ASSERT_EQ(output.size(), 6u);
  EXPECT_EQ(output[0], "column 1,trend");
  EXPECT_EQ(field(output[1], 0), "1");
}

// The regression written to a file is the centre line of bands over its own segment.
TEST(Chaining, BandsAroundAFittedSegment) {
  const auto directory = scratchDirectory();
  const std::string sample = (dataDirectory / "macrodata.csv").string();
  ASSERT_EQ(runQuillane({"regress", "--degree", "2", "--first", "100", "--span", "80", "--column",
                         "realgdp", "-o", "results.csv", sample},
                        directory)
                .exitCode,
            0);
  const CommandResult run = runQuillane(
      {"bands", "--factors", "1,2,3", "--centre", "fitted", "--column", "realgdp", "results.csv"},
      directory);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto output = lines(run.out);
  ASSERT_EQ(output.size(), 204u);
  EXPECT_EQ(output[0], "year,realgdp,fitted,upper1,lower1,upper2,lower2,upper3,lower3");
  for (std::size_t row = 0; row < 203; ++row) {
    const bool inSegment = row >= 100 && row <= 180;
    for (std::size_t column = 3; column < 9; ++column) {
      const double value = std::strtod(field(output[row + 1], column).c_str(), nullptr);
      EXPECT_EQ(std::isfinite(value), inSegment) << "row " << row << " column " << column;
    }
  }
}

// --lamb ravn-uhlig reads the observations per year from the index's step and gives the trend
// of 1600 (S / 4)^4, bit for bit the trend of that lambda given directly.
TEST(RavnUhlig, LambdaFromTheIndexStep) {
  struct Case {
    const char* name;
    std::vector<std::string> index;  // one cell a row, repeated over the rows as needed
    std::vector<std::string> extra;
    double lambda;
  };
  const std::vector<Case> cases = {
      {"years", {"1990", "1991", "1992", "1993", "1994", "1995", "1996", "1997"}, {}, 6.25},
      {"year_on_each_quarters_row", {"1990", "1990", "1990", "1990", "1991", "1991", "1991", "1991"}, {}, 1600},
      {"weekly_dates", {"19580329", "19580405", "19580412", "19580419", "19580426", "19580503", "19580510", "19580517"}, {}, 45697600},
      {"monthly_iso_dates", {"2000-01-01", "2000-02-01", "2000-03-01", "2000-04-01", "2000-05-01", "2000-06-01", "2000-07-01", "2000-08-01"}, {}, 129600},
      {"months", {"2000-01", "2000-02", "2000-03", "2000-04", "2000-05", "2000-06", "2000-07", "2000-08"}, {}, 129600},
      {"quarters", {"2000Q1", "2000Q2", "2000Q3", "2000Q4", "2001Q1", "2001Q2", "2001Q3", "2001Q4"}, {}, 1600},
      {"per_year_given", {"a", "b", "c", "d", "e", "f", "g", "h"}, {"--index", "date", "--per-year", "12"}, 129600},
  };
  const double values[] = {3, 1, 4, 1, 5, 9, 2, 6};
  for (const Case& c : cases) {
    const auto directory = scratchDirectory();
    std::string text = "date,v\n";
    for (std::size_t row = 0; row < 8; ++row) text += c.index[row] + "," + std::to_string(values[row]) + "\n";
    writeText(directory / "in.csv", text);
    std::vector<std::string> arguments{"trend", "--lamb", "ravn-uhlig", "-c", "v"};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    arguments.push_back("in.csv");
    const CommandResult run = runQuillane(arguments, directory);
    ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
    char lambda[32];
    std::snprintf(lambda, sizeof lambda, "= %.17g", c.lambda);
    EXPECT_NE(run.err.find("quillane: note: --lamb ravn-uhlig:"), std::string::npos) << c.name;
    EXPECT_NE(run.err.find(lambda), std::string::npos) << c.name << ": " << run.err;
    double block[QUILLANE_HP_BLOCK_SIZE];
    ASSERT_EQ(quillane_hp_block_from_lambda(c.lambda, block), QUILLANE_OK);
    double trend[8];
    HPFDLLnoLambda(0, 8, 0, block, values, trend);
    const auto output = lines(run.out);
    ASSERT_EQ(output.size(), 9u) << c.name;
    for (std::size_t row = 0; row < 8; ++row) {
      EXPECT_SAME_BITS(std::strtod(field(output[row + 1], 2).c_str(), nullptr), trend[row])
          << c.name << " row " << row;
    }
  }
}

}  // namespace
}  // namespace quillane::testing
