// The command's CSV output on the bundled sample, value by value, against the same analysis
// made by calling the library directly: every number must come back with the same bits.
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <sstream>

#include <quillane.h>

#include "run_command.h"
#include "support/exact.h"

namespace quillane::testing {
namespace {

using Column = std::vector<double>;
constexpr double undefined = std::numeric_limits<double>::quiet_NaN();

// The named columns of the sample, read with strtod, independently of the command's reader.
Column sampleColumn(const std::string& name) {
  std::stringstream lines(readText(QUILLANE_SAMPLE_PATH));
  std::string line;
  std::getline(lines, line);
  const auto header = splitFields(line);
  std::size_t field = 0;
  while (field < header.size() && header[field] != "\"" + name + "\"") ++field;
  Column values;
  while (std::getline(lines, line)) {
    if (!line.empty()) values.push_back(std::strtod(splitFields(line).at(field).c_str(), nullptr));
  }
  return values;
}

struct ParsedCsv {
  std::vector<std::string> names;
  std::vector<Column> columns;
};

ParsedCsv parseOutput(const std::string& text) {
  std::stringstream lines(text);
  std::string line;
  ParsedCsv csv;
  std::getline(lines, line);
  csv.names = splitFields(line);
  csv.columns.resize(csv.names.size());
  while (std::getline(lines, line)) {
    const auto fields = splitFields(line);
    for (std::size_t c = 0; c < fields.size() && c < csv.columns.size(); ++c) {
      csv.columns[c].push_back(std::strtod(fields[c].c_str(), nullptr));
    }
  }
  return csv;
}

int countOf(const Column& values) { return static_cast<int>(values.size()); }

Column trendOf(const Column& gdp, int period) {
  Column trend(gdp.size());
  HPFDLL(period, countOf(gdp), gdp.data(), trend.data());
  return trend;
}

Column fittedOf(const Column& gdp, int degree, int first, int span) {
  Column fitted(gdp.size(), undefined);
  iRegrV1(span, first, degree, gdp.data(), fitted.data());
  return fitted;
}

// Band columns upper1, lower1, ... over rows first .. first + count - 1, NaN elsewhere.
std::vector<Column> bandsOf(const Column& gdp, const Column& centre, std::vector<double> factors,
                            int first, int count) {
  std::vector<Column> bands(6, Column(gdp.size(), undefined));
  auto at = [first](Column& band) { return band.data() + first; };
  if (factors.size() == 3) {
    sigma3Bands(count, factors[0], factors[1], factors[2], gdp.data() + first,
                centre.data() + first, at(bands[0]), at(bands[1]), at(bands[2]), at(bands[3]),
                at(bands[4]), at(bands[5]));
  } else {
    sigmaBands(count, factors[0], factors[1], gdp.data() + first, centre.data() + first,
               at(bands[0]), at(bands[1]), at(bands[2]), at(bands[3]));
    bands.resize(4);
  }
  return bands;
}

struct ResultCase {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::string> columnNames;  // after the input column
  std::function<std::vector<Column>(const Column& gdp)> direct;
};

const ResultCase resultCases[] = {
    {"trend", {"trend", "--period", "40"}, {"trend"},
     [](const Column& gdp) { return std::vector<Column>{trendOf(gdp, 40)}; }},
    {"rolling_trend", {"trend", "--period", "24", "--window", "60"}, {"rolling_trend"},
     [](const Column& gdp) {
       double block[7];
       prepareHPFDLL(24, block);
       Column rolling(gdp.size(), undefined), window(60);
       for (int last = 59; last < countOf(gdp); ++last) {
         HPFDLLnoLambda(0, 60, last - 59, block, gdp.data(), window.data());
         rolling[static_cast<std::size_t>(last)] = window[59];
       }
       return std::vector<Column>{rolling};
     }},
    {"harmonic", {"harmonic", "--harmonics", "3", "--tolerance", "1e-7"}, {"harmonic"},
     [](const Column& gdp) {
       Column model(gdp.size());
       calculateQuillaneDll(countOf(gdp), 3, 1e-7, gdp.data(), model.data());
       return std::vector<Column>{model};
     }},
    // No harmonic: the model is the mean alone, as the library defines it.
    {"harmonic_mean_only", {"harmonic", "--harmonics", "0"}, {"harmonic"},
     [](const Column& gdp) {
       Column model(gdp.size());
       calculateQuillaneDll(countOf(gdp), 0, 1e-6, gdp.data(), model.data());
       return std::vector<Column>{model};
     }},
    {"regress", {"regress", "--degree", "3", "--first", "100", "--span", "80"}, {"fitted"},
     [](const Column& gdp) { return std::vector<Column>{fittedOf(gdp, 3, 100, 80)}; }},
    {"bands_around_trend",
     {"bands", "--factors", "1,2", "--around", "trend", "--period", "40"},
     {"trend", "upper1", "lower1", "upper2", "lower2"},
     [](const Column& gdp) {
       const Column trend = trendOf(gdp, 40);
       auto columns = bandsOf(gdp, trend, {1, 2}, 0, countOf(gdp));
       columns.insert(columns.begin(), trend);
       return columns;
     }},
    {"bands_around_regression_segment",
     {"bands", "--factors", "0.5,1.5,2.5", "--around", "regress", "--degree", "2", "--first",
      "20", "--span", "150"},
     {"fitted", "upper1", "lower1", "upper2", "lower2", "upper3", "lower3"},
     [](const Column& gdp) {
       const Column fitted = fittedOf(gdp, 2, 20, 150);
       auto columns = bandsOf(gdp, fitted, {0.5, 1.5, 2.5}, 20, 151);
       columns.insert(columns.begin(), fitted);
       return columns;
     }},
    {"bands_around_a_column",
     {"bands", "--factors", "1,3", "--centre", "realcons"},
     {"realcons", "upper1", "lower1", "upper2", "lower2"},
     [](const Column& gdp) {
       const Column centre = sampleColumn("realcons");
       auto columns = bandsOf(gdp, centre, {1, 3}, 0, countOf(gdp));
       columns.insert(columns.begin(), centre);
       return columns;
     }},
};

void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class CommandResults : public ::testing::TestWithParam<ResultCase> {};

TEST_P(CommandResults, MatchDirectLibraryCallsBitForBit) {
  const ResultCase& c = GetParam();
  std::vector<std::string> arguments = c.arguments;
  arguments.insert(arguments.end(), {"--column", "realgdp", QUILLANE_SAMPLE_PATH});
  const CommandResult run = runQuillane(arguments, scratchDirectory());
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const Column gdp = sampleColumn("realgdp");
  ASSERT_EQ(gdp.size(), 203u);
  const std::vector<Column> expected = c.direct(gdp);
  const ParsedCsv output = parseOutput(run.out);
  std::vector<std::string> names{"realgdp"};
  names.insert(names.end(), c.columnNames.begin(), c.columnNames.end());
  ASSERT_EQ(output.names, names);
  for (std::size_t column = 0; column < output.columns.size(); ++column) {
    const Column& want = column == 0 ? gdp : expected[column - 1];
    ASSERT_EQ(output.columns[column].size(), want.size()) << names[column];
    for (std::size_t row = 0; row < want.size(); ++row) {
      // Every NaN is written as "nan", so NaN is compared as NaN, any other value by its bits.
      if (std::isnan(want[row])) {
        EXPECT_TRUE(std::isnan(output.columns[column][row])) << names[column] << " row " << row;
      } else {
        EXPECT_SAME_BITS(output.columns[column][row], want[row]) << names[column] << " row " << row;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sample, CommandResults, ::testing::ValuesIn(resultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The demo's chart is drawn and its summary names the data; --output adds the CSV, whose
// trend column is the period-40 trend.
TEST(Demo, WritesChartSummaryAndTrend) {
  const auto directory = scratchDirectory();
  const CommandResult run = runQuillane({"demo", "--output", "demo.csv"}, directory);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("realgdp"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("period 40"), std::string::npos) << run.out;
  EXPECT_NE(readText(directory / "demo.svg").find("</svg>"), std::string::npos);
  const ParsedCsv csv = parseOutput(readText(directory / "demo.csv"));
  ASSERT_GE(csv.names.size(), 2u);
  ASSERT_EQ(csv.names[1], "trend");
  const Column trend = trendOf(sampleColumn("realgdp"), 40);
  ASSERT_EQ(csv.columns[1].size(), trend.size());
  for (std::size_t row = 0; row < trend.size(); ++row) EXPECT_SAME_BITS(csv.columns[1][row], trend[row]);
}

// Standard input, a declared headerless file and a column by position give the same trend.
TEST(Input, StandardInputWithoutHeaderByPosition) {
  const Column gdp = sampleColumn("realgdp");
  std::string text;
  for (double v : gdp) {
    char line[64];
    std::snprintf(line, sizeof line, "x,%.17g\n", v);
    text += line;
  }
  const CommandResult run = runQuillane(
      {"trend", "--period", "40", "--header", "no", "--column", "2", "-"}, scratchDirectory(), text);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const ParsedCsv output = parseOutput(run.out);
  ASSERT_EQ(output.names, (std::vector<std::string>{"column 2", "trend"}));
  const Column trend = trendOf(gdp, 40);
  ASSERT_EQ(output.columns[1].size(), trend.size());
  for (std::size_t row = 0; row < trend.size(); ++row) EXPECT_SAME_BITS(output.columns[1][row], trend[row]);
}

}  // namespace
}  // namespace quillane::testing
