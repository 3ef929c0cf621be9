// `quillane harmonic --horizon K`: the rows after the data carry the toolkit's evaluation of
// the fitted model to the bit, labelled by the index's step (integers, compact and dashed
// dates, months); an index without one constant step is refused; the chart draws the forecast
// dashed. `--last N` of harmonic and regress fit the last rows as --first/--span would.
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <quillane.h>
#include <quillane_toolkit.h>

#include "run_command.h"
#include "support/exact.h"

namespace quillane::testing {
namespace {

// Row 0 of the result is the header, so the tests find data row i at rows[1 + i]. Blank lines are
// dropped and so never count towards the row totals asserted below.
std::vector<std::vector<std::string>> rowsOf(const std::string& csv) {
  std::stringstream lines(csv);
  std::string line;
  std::vector<std::vector<std::string>> rows;
  while (std::getline(lines, line)) {
    if (!line.empty()) rows.push_back(splitFields(line));
  }
  return rows;
}

// Needs at least as many values as labels, since values[i] is read without a bounds check.
// Seventeen significant digits bring a double back unchanged through strtod, which the bit-for-bit
// comparisons rely on: the command must fit the same numbers that the tests hand to the library.
std::string indexed(const std::vector<std::string>& labels, const std::vector<double>& values) {
  std::string text = "date,v\n";
  for (std::size_t i = 0; i < labels.size(); ++i) {
    char value[64];
    std::snprintf(value, sizeof value, "%.17g", values[i]);
    text += labels[i] + "," + value + "\n";
  }
  return text;
}

// A cosine of 0.9 radians per row about a mean of 5, so one cycle takes about 7 rows (2 pi / 0.9)
// and the 8-row cases hold just over one. The ripple of amplitude 0.1 keeps a single harmonic from
// matching the data exactly.
std::vector<double> wave(std::size_t n) {
  std::vector<double> values;
  for (std::size_t k = 0; k < n; ++k) values.push_back(5.0 + 2.0 * std::cos(0.9 * k + 0.3) + 0.1 * std::sin(2.1 * k));
  return values;
}

struct LabelCase {
  const char* name;
  std::vector<std::string> labels;  // of the data rows
  // Must hold exactly as many labels as the --horizon 3 of the test, which reads entries 0 to 2.
  std::vector<std::string> ahead;   // the three after them
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of a dump of its bytes.
void PrintTo(const LabelCase& c, std::ostream* out) { *out << c.name; }

class ForecastLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ForecastLabels, ContinueTheIndexAndTheModel) {
  const LabelCase& c = GetParam();
  const auto directory = scratchDirectory();
  const std::vector<double> values = wave(c.labels.size());
  writeText(directory / "in.csv", indexed(c.labels, values));
  // Both methods write to the same out.csv, so each pass must read its result before the next run
  // replaces it.
  for (const char* method : {"iteration", "ml"}) {
    const CommandResult run = runQuillane({"harmonic", "-n", "1", "--method", method,
                                           "--horizon", "3", "-o", "out.csv", "in.csv"},
                                          directory);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto rows = rowsOf(readText(directory / "out.csv"));
    // Header, data and three forecast rows: 8 labels make 12 rows. The assertion also guards the
    // indexing below, which goes up to rows[11] in that case.
    ASSERT_EQ(rows.size(), 1 + c.labels.size() + 3);
    // The toolkit's fit and evaluation over the same values.
    const auto n = static_cast<std::int32_t>(values.size());
    std::vector<double> model(values.size()), ahead(3);
    double mean = 0.0;
    quillane_harmonic_component record;
    const int code = std::string(method) == "ml" ? QUILLANE_HARMONIC_ML : QUILLANE_HARMONIC_ITERATION;
    // The command is given no --tolerance, so equal bits also tie its default to one that yields
    // the same fit as the 1e-6 passed here.
    ASSERT_EQ(quillane_harmonic_fit(n, 1, 1e-6, code, values.data(), model.data(), &mean, &record),
              QUILLANE_OK);
    // Rows count from 0, so starting at n gives the first row after the data: with 8 values,
    // ahead[0] belongs to row 8, which is rows[9] once the header is counted.
    ASSERT_EQ(quillane_harmonic_evaluate(mean, 1, &record, n, 3, ahead.data()), QUILLANE_OK);
    for (std::size_t i = 0; i < values.size(); ++i) {
      EXPECT_SAME_BITS(std::strtod(rows[1 + i][2].c_str(), nullptr), model[i]);
    }
    for (std::size_t i = 0; i < 3; ++i) {
      const auto& row = rows[1 + values.size() + i];
      EXPECT_EQ(row[0], c.ahead[i]);
      // A forecast row has no measurement, and its value column must hold the literal text nan
      // rather than stay empty.
      EXPECT_EQ(row[1], "nan");
      EXPECT_SAME_BITS(std::strtod(row[2].c_str(), nullptr), ahead[i]);
    }
  }
}

std::vector<std::string> labels(std::initializer_list<const char*> texts) {
  // A pointer to const char* does not convert to std::string, so these braces select the vector's
  // range constructor and not a list of two strings.
  return {texts.begin(), texts.end()};
}

// Each case needs its own rule for the step. As plain integers the compact weeks would jump by
// 8876 from 20011229 to 20020105, but as dates they stay 7 days apart. The months differ by 30 or
// 31 days yet by one month each, and the quarters step by three months, from 2023-10 to 2024-01.
// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Harmonic, ForecastLabels,
    ::testing::Values(
        LabelCase{"Years", labels({"2001", "2002", "2003", "2004", "2005", "2006", "2007", "2008"}),
                  labels({"2009", "2010", "2011"})},
        LabelCase{"EverySecond", labels({"-4", "-2", "0", "2", "4", "6", "8", "10"}),
                  labels({"12", "14", "16"})},
        LabelCase{"WeeksCompact",
                  labels({"20011201", "20011208", "20011215", "20011222", "20011229", "20020105",
                          "20020112", "20020119"}),
                  labels({"20020126", "20020202", "20020209"})},
        LabelCase{"DaysDashedOverALeapDay",
                  labels({"2024-02-22", "2024-02-23", "2024-02-24", "2024-02-25", "2024-02-26",
                          "2024-02-27", "2024-02-28", "2024-02-29"}),
                  labels({"2024-03-01", "2024-03-02", "2024-03-03"})},
        LabelCase{"MonthsOnTheFirst",
                  labels({"2023-06-01", "2023-07-01", "2023-08-01", "2023-09-01", "2023-10-01",
                          "2023-11-01", "2023-12-01", "2024-01-01"}),
                  labels({"2024-02-01", "2024-03-01", "2024-04-01"})},
        LabelCase{"Quarters", labels({"2022-01", "2022-04", "2022-07", "2022-10", "2023-01",
                                      "2023-04", "2023-07", "2023-10"}),
                  labels({"2024-01", "2024-04", "2024-07"})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Forecast, RefusesAnIndexWithoutOneStepAndWritesNothing) {
  const auto directory = scratchDirectory();
  // The first index skips 3, the second skips a week between 20240108 and 20240122, and the third
  // has no numbers or dates to step through.
  const std::vector<std::vector<std::string>> indexes = {
      labels({"1", "2", "4", "5", "6", "7", "8", "9"}),
      labels({"20240101", "20240108", "20240122", "20240129", "20240205", "20240212",
              "20240219", "20240226"}),
      labels({"a", "b", "c", "d", "e", "f", "g", "h"})};
  for (const auto& index : indexes) {
    writeText(directory / "in.csv", indexed(index, wave(index.size())));
    const CommandResult run =
        runQuillane({"harmonic", "-n", "1", "--horizon", "2", "-o", "out.csv", "in.csv"}, directory);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    // The quoted column name is the header that indexed() writes, so the two must change together.
    EXPECT_NE(run.err.find("--horizon: the index column \"date\""), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(directory / "out.csv"));
  }
}

TEST(Forecast, ChartDrawsTheForecastDashed) {
  const auto directory = scratchDirectory();
  writeText(directory / "in.csv", indexed(labels({"1", "2", "3", "4", "5", "6", "7", "8"}), wave(8)));
  const CommandResult run = runQuillane(
      {"harmonic", "-n", "1", "--horizon", "4", "--plot", "chart.svg", "-o", "out.csv", "in.csv"},
      directory);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string svg = readText(directory / "chart.svg");
  // The forecast is recognised by its class attribute and its label text; renaming either in the
  // SVG means changing it here.
  EXPECT_NE(svg.find("class=\"forecast\""), std::string::npos);
  EXPECT_NE(svg.find("harmonic forecast"), std::string::npos);
}

// --last N: the model of the last N rows (NaN before them), and for regress the fit of
// --first count-N --span N-1, to the byte.
TEST(Last, FitsTheLastRows) {
  const auto directory = scratchDirectory();
  std::vector<std::string> years;
  for (int y = 1990; y < 2010; ++y) years.push_back(std::to_string(y));
  const std::vector<double> values = wave(20);
  writeText(directory / "in.csv", indexed(years, values));
  const CommandResult last =
      runQuillane({"regress", "-d", "2", "--last", "7", "-o", "a.csv", "in.csv"}, directory);
  // The file has 20 rows, so its last 7 begin at row 13 counted from 0. The span counts the steps
  // between the first and last row, hence 6 and not 7.
  const CommandResult segment = runQuillane(
      {"regress", "-d", "2", "--first", "13", "--span", "6", "-o", "b.csv", "in.csv"}, directory);
  ASSERT_EQ(last.exitCode, 0) << last.err;
  ASSERT_EQ(segment.exitCode, 0) << segment.err;
  EXPECT_EQ(readText(directory / "a.csv"), readText(directory / "b.csv"));

  const CommandResult model =
      runQuillane({"harmonic", "-n", "1", "--last", "12", "-o", "h.csv", "in.csv"}, directory);
  ASSERT_EQ(model.exitCode, 0) << model.err;
  const auto rows = rowsOf(readText(directory / "h.csv"));
  // The library sees only the last 12 values, so its model starts at the first of them and not at
  // the start of the file.
  std::vector<double> tail(values.end() - 12, values.end()), expected(12);
  calculateQuillaneDll(12, 1, 1e-6, tail.data(), expected.data());
  for (std::size_t i = 0; i < 20; ++i) {
    // 20 - 12 = 8 rows precede the fit and carry nan. Row 8 then pairs with expected[0] and row 19
    // with expected[11].
    if (i < 8) EXPECT_EQ(rows[1 + i][2], "nan");
    else EXPECT_SAME_BITS(std::strtod(rows[1 + i][2].c_str(), nullptr), expected[i - 8]);
  }
  // The two values just outside the usable range: 0 keeps no row, and 21 asks for one more than
  // the file has.
  for (const char* bad : {"0", "21"}) {
    const CommandResult refused =
        runQuillane({"harmonic", "-n", "1", "--last", bad, "in.csv"}, directory);
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    EXPECT_NE(refused.err.find("--last"), std::string::npos) << refused.err;
  }
}

// --missing omit: the iteration stops at the first gap, naming --method ml; the refined fit
// over the present rows writes the model at every row.
TEST(Missing, OmitNeedsTheRefinedMethod) {
  const auto directory = scratchDirectory();
  std::string text = "v\n";
  const std::vector<double> values = wave(40);
  for (std::size_t k = 0; k < values.size(); ++k) {
    // Rows 3, 10, 17, 24, 31 and 38 become gaps, leaving 34 of 40 values. std::to_string keeps six
    // decimals, so the command reads slightly rounded numbers and the result is compared within a
    // tolerance, not by bits.
    text += (k % 7 == 3 ? std::string("NA") : std::to_string(values[k])) + "\n";
  }
  writeText(directory / "in.csv", text);
  const CommandResult iteration =
      runQuillane({"harmonic", "-n", "1", "--missing", "omit", "in.csv"}, directory);
  // A fit that cannot go on exits with 1, unlike the 2 of a refused index or --last value.
  EXPECT_EQ(iteration.exitCode, 1);
  EXPECT_NE(iteration.err.find("--method ml"), std::string::npos) << iteration.err;
  const CommandResult refined = runQuillane(
      {"harmonic", "-n", "1", "--method", "ml", "--missing", "omit", "-o", "out.csv", "in.csv"},
      directory);
  ASSERT_EQ(refined.exitCode, 0) << refined.err;
  EXPECT_NE(refined.err.find("left out of the fit"), std::string::npos) << refined.err;
  const auto rows = rowsOf(readText(directory / "out.csv"));
  // The omitted rows still appear in the output: a header and all 40 rows.
  ASSERT_EQ(rows.size(), 41u);
  for (std::size_t k = 0; k < 40; ++k) {
    ASSERT_EQ(rows[1 + k].size(), 2u);  // v, harmonic: no index column
    // The bound leaves room for the 0.1 ripple that one harmonic does not follow. It also covers
    // the six gaps, where the model is held against wave values that the command never saw.
    EXPECT_NEAR(std::strtod(rows[1 + k][1].c_str(), nullptr), values[k], 0.25) << k;
  }
}

}  // namespace
}  // namespace quillane::testing
