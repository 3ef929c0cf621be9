// The command's CSV output on the bundled sample, value by value, against the same analysis
// made by calling the library directly: every number must come back with the same bits.
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <sstream>

#include <quillane.h>
#include <quillane_toolkit.h>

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

std::string formatted(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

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

// The toolkit's real-time bands over rows first .. n-1 (upper1, lower1 of one pair), NaN
// before them; `centre` null: the regression channel of degree 1 with its own bands.
std::vector<Column> windowedBandsOf(const Column& gdp, const Column* centre, double factor,
                                    int window, int first) {
  const int count = countOf(gdp) - first;
  std::vector<Column> bands(2, Column(gdp.size(), undefined));
  const int status =
      centre ? quillane_bands_rolling(count, 1, window, 1, &factor, gdp.data() + first,
                                      centre->data() + first, nullptr, nullptr,
                                      bands[0].data() + first, bands[1].data() + first)
             : quillane_regression_channel(countOf(gdp), 1, window, 1, 1, &factor, gdp.data(),
                                           nullptr, nullptr, nullptr, bands[0].data(),
                                           bands[1].data());
  EXPECT_EQ(status, QUILLANE_OK);
  return bands;
}

Column channelOf(const Column& gdp, int window, int degree) {
  Column line(gdp.size());
  EXPECT_EQ(quillane_regression_channel(countOf(gdp), 1, window, degree, 0, nullptr, gdp.data(),
                                        line.data(), nullptr, nullptr, nullptr, nullptr),
            QUILLANE_OK);
  return line;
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
    {"trend_from_lambda", {"trend", "--lamb", "1600"}, {"trend"},
     [](const Column& gdp) {
       double block[7];
       quillane_hp_block_from_lambda(1600, block);
       Column trend(gdp.size());
       HPFDLLnoLambda(0, countOf(gdp), 0, block, gdp.data(), trend.data());
       return std::vector<Column>{trend};
     }},
    {"one_sided_trend", {"trend", "--period", "40", "--one-sided"}, {"one_sided_trend"},
     [](const Column& gdp) {
       // Each value the last of the trend of the values up to it.
       double block[7];
       prepareHPFDLL(40, block);
       Column trend(gdp.size()), prefix(gdp.size());
       trend[0] = gdp[0];
       for (int last = 1; last < countOf(gdp); ++last) {
         HPFDLLnoLambda(0, last + 1, 0, block, gdp.data(), prefix.data());
         trend[static_cast<std::size_t>(last)] = prefix[static_cast<std::size_t>(last)];
       }
       return std::vector<Column>{trend};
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
    // One pair; a factor of 0 draws none.
    {"bands_one_pair", {"bands", "--factors", "0,2", "--centre", "realcons"},
     {"realcons", "upper2", "lower2"},
     [](const Column& gdp) {
       const Column centre = sampleColumn("realcons");
       auto columns = bandsOf(gdp, centre, {2, 0}, 0, countOf(gdp));
       return std::vector<Column>{centre, columns[0], columns[1]};
     }},
    // Real-time bands around a rolling trend: its warm-up stays NaN, the bands start a window
    // after it.
    {"bands_window_around_rolling_trend",
     {"bands", "--factors", "2", "--window", "20", "--around", "trend", "--period", "24",
      "--trend-window", "60"},
     {"rolling_trend", "upper1", "lower1"},
     [](const Column& gdp) {
       double block[7];
       prepareHPFDLL(24, block);
       Column rolling(gdp.size());
       EXPECT_EQ(quillane_hp_trend_rolling(block, countOf(gdp), 60, gdp.data(), rolling.data()),
                 QUILLANE_OK);
       auto columns = windowedBandsOf(gdp, &rolling, 2.0, 20, 59);
       columns.insert(columns.begin(), rolling);
       return columns;
     }},
    {"regression_channel", {"regress", "--window", "30", "--degree", "2"}, {"channel"},
     [](const Column& gdp) { return std::vector<Column>{channelOf(gdp, 30, 2)}; }},
    {"bands_of_the_channel",
     {"bands", "--factors", "1.5", "--window", "25", "--around", "regress"},
     {"channel", "upper1", "lower1"},
     [](const Column& gdp) {
       auto columns = windowedBandsOf(gdp, nullptr, 1.5, 25, 0);
       columns.insert(columns.begin(), channelOf(gdp, 25, 1));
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
  // The sample's first column, named "year", is carried over as the index.
  std::vector<std::string> names{"year", "realgdp"};
  names.insert(names.end(), c.columnNames.begin(), c.columnNames.end());
  ASSERT_EQ(output.names, names);
  const Column year = sampleColumn("year");
  for (std::size_t column = 0; column < output.columns.size(); ++column) {
    const Column& want = column == 0 ? year : column == 1 ? gdp : expected[column - 2];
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
  // Quarterly data's customary lambda, and a newcomer's first run prints no warning.
  EXPECT_NE(run.out.find("lambda 1600 (quarterly data"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(readText(directory / "demo.svg").find("</svg>"), std::string::npos);
  const ParsedCsv csv = parseOutput(readText(directory / "demo.csv"));
  ASSERT_GE(csv.names.size(), 4u);
  ASSERT_EQ(csv.names[0], "year");
  ASSERT_EQ(csv.names[2], "trend");
  ASSERT_EQ(csv.names[3], "trend_plus_harmonic");
  const Column gdp = sampleColumn("realgdp");
  double block[7];
  ASSERT_EQ(quillane_hp_block_from_lambda(1600, block), QUILLANE_OK);
  Column trend(gdp.size());
  HPFDLLnoLambda(0, countOf(gdp), 0, block, gdp.data(), trend.data());
  ASSERT_EQ(csv.columns[2].size(), trend.size());
  for (std::size_t row = 0; row < trend.size(); ++row) EXPECT_SAME_BITS(csv.columns[2][row], trend[row]);
}

// A rolling trend over more window ends than one stretch of the command's work (65536) gives
// the same bits as the window-by-window library calls.
TEST(RollingTrend, LongSeriesInStretches) {
  const auto directory = scratchDirectory();
  Column series;
  std::string text = "v\n";
  for (int i = 0; i < 140000; ++i) {
    series.push_back(static_cast<double>((i * 7919) % 1000) / 8.0);
    text += formatted(series.back()) + "\n";
  }
  writeText(directory / "in.csv", text);
  const CommandResult run =
      runQuillane({"trend", "-p", "12", "--window", "9", "-o", "out.csv", "in.csv"}, directory);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const ParsedCsv output = parseOutput(readText(directory / "out.csv"));
  ASSERT_EQ(output.columns.at(1).size(), series.size());
  double block[7];
  prepareHPFDLL(12, block);
  Column window(9);
  for (int last = 8; last < countOf(series); last += 997) {
    HPFDLLnoLambda(0, 9, last - 8, block, series.data(), window.data());
    EXPECT_SAME_BITS(output.columns[1][static_cast<std::size_t>(last)], window[8]) << "row " << last;
  }
  HPFDLLnoLambda(0, 9, countOf(series) - 9, block, series.data(), window.data());
  EXPECT_SAME_BITS(output.columns[1].back(), window[8]);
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

namespace quillane::testing {
namespace {

std::vector<std::string> helpExamples(const std::string& help) {
  std::vector<std::string> examples;
  std::stringstream lines(help);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("  quillane ", 0) == 0) examples.push_back(line.substr(11));
  }
  return examples;
}

// Every column of a CSV result holds at least one finite value: an example whose result is
// all NaN (bands over a centre that is missing everywhere, say) shows nothing.
void expectEveryColumnHasAValue(const std::string& csv, const std::string& example) {
  std::stringstream lines(csv);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line)) << example;
  const std::vector<std::string> names = splitFields(line);
  std::vector<bool> seen(names.size(), false);
  while (std::getline(lines, line)) {
    const std::vector<std::string> fields = splitFields(line);
    for (std::size_t c = 0; c < fields.size() && c < seen.size(); ++c) {
      char* end = nullptr;
      const double value = std::strtod(fields[c].c_str(), &end);
      if (end != fields[c].c_str() && std::isfinite(value)) seen[c] = true;
    }
  }
  for (std::size_t c = 0; c < names.size(); ++c) {
    EXPECT_TRUE(seen[c]) << "column " << names[c] << " has no finite value: quillane " << example;
  }
}

// Every example in the help texts runs as written, from a directory holding data/ as the
// source tree does, in the order the help gives them (a later one may read an earlier one's
// output), and succeeds with a result that shows something.
TEST(Help, EveryExampleRunsAsWritten) {
  const auto directory = scratchDirectory();
  std::filesystem::create_directories(directory / "data");
  for (const auto& entry : std::filesystem::directory_iterator(QUILLANE_DATA_DIR)) {
    if (entry.path().extension() == ".csv") {
      std::filesystem::copy_file(entry.path(), directory / "data" / entry.path().filename());
    }
  }
  const CommandResult main = runQuillane({"--help"}, directory);
  ASSERT_EQ(main.exitCode, 0);
  std::vector<std::string> helps{main.out};
  std::stringstream lines(main.out.substr(main.out.find("Subcommands:")));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line) && line.rfind("  ", 0) == 0) {
    const std::string name = line.substr(2, line.find(' ', 2) - 2);
    const CommandResult help = runQuillane({name, "--help"}, directory);
    ASSERT_EQ(help.exitCode, 0) << name;
    helps.push_back(help.out);
  }
  ASSERT_GE(helps.size(), 6u);
  std::size_t examples = 0;
  for (const std::string& help : helps) {
    for (const std::string& example : helpExamples(help)) {
      std::vector<std::string> arguments;
      std::stringstream words(example);
      std::string word;
      while (words >> word) arguments.push_back(word);
      const CommandResult run = runQuillane(arguments, directory);
      EXPECT_EQ(run.exitCode, 0) << "quillane " << example << "\n" << run.err;
      EXPECT_EQ(run.err.find("error"), std::string::npos) << "quillane " << example << "\n" << run.err;
      std::string csv = arguments.front() == "demo" ? std::string() : run.out;  // demo: a summary
      for (std::size_t w = 0; w + 1 < arguments.size(); ++w) {
        if (arguments[w] == "-o" || arguments[w] == "--output") csv = readText(directory / arguments[w + 1]);
      }
      if (!csv.empty()) expectEveryColumnHasAValue(csv, example);
      ++examples;
    }
  }
  EXPECT_GT(examples, 0u);
}

}  // namespace
}  // namespace quillane::testing

namespace quillane::testing {
namespace {

// When the CSV or the chart goes to standard output, the demo's summary moves to standard
// error, so that standard output holds that file alone.
TEST(Demo, SummaryKeepsOffStandardOutputInUse) {
  const auto directory = scratchDirectory();
  const CommandResult csv = runQuillane({"demo", "--output", "-", "--plot", "demo.svg"}, directory);
  ASSERT_EQ(csv.exitCode, 0) << csv.err;
  EXPECT_EQ(csv.out.rfind("year,realgdp,trend,", 0), 0u) << csv.out.substr(0, 200);
  EXPECT_EQ(csv.out.find("Quillane demo"), std::string::npos);
  EXPECT_NE(csv.err.find("Quillane demo: realgdp"), std::string::npos) << csv.err;
  const CommandResult chart = runQuillane({"demo", "--plot", "-"}, directory);
  ASSERT_EQ(chart.exitCode, 0) << chart.err;
  EXPECT_EQ(chart.out.rfind("<?xml", 0), 0u);
  EXPECT_EQ(chart.out.find("Quillane demo"), std::string::npos);
  EXPECT_NE(chart.err.find("Quillane demo: realgdp"), std::string::npos) << chart.err;
}

}  // namespace
}  // namespace quillane::testing
