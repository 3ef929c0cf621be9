// `quillane harmonic` and its table of harmonics: the CSV table carries the toolkit's record to
// the bit, the table on standard error names the restarted harmonics, and the warnings give the
// numbers of a harmonic that explains little, is longer than the record, or is not finite.
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <quillane_toolkit.h>

#include "run_command.h"
#include "support/exact.h"

namespace quillane::testing {
namespace {

// Skips the header and takes the second field of each line, the column the command is told to read
// by name. A line with fewer fields throws from at() instead of shifting the series.
std::vector<double> sunspotActivity() {
  std::stringstream lines(readText(QUILLANE_SUNSPOTS_PATH));
  std::string line;
  std::getline(lines, line);
  std::vector<double> values;
  while (std::getline(lines, line)) {
    if (!line.empty()) values.push_back(std::strtod(splitFields(line).at(1).c_str(), nullptr));
  }
  return values;
}

// Six harmonics of the sunspot record as CSV: every number is the toolkit's, bit for bit.
TEST(HarmonicTable, CsvIsTheToolkitRecord) {
  const auto directory = scratchDirectory();
  const CommandResult run =
      runQuillane({"harmonic", "-n", "6", "--components", "table.csv", "-o", "model.csv",
                   "--column", "SUNACTIVITY", QUILLANE_SUNSPOTS_PATH},
                  directory);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // With --components naming a file, the table must go there alone, so its heading may not show up
  // on standard error.
  EXPECT_EQ(run.err.find("harmonic   frequency"), std::string::npos) << "table went to stderr";

  const std::vector<double> series = sunspotActivity();
  std::vector<double> model(series.size());
  std::vector<quillane_harmonic_component> expected(6);
  // The command runs without --tolerance, so the 1e-6 here has to give the same bits as its
  // default.
  ASSERT_EQ(quillane_harmonic_components(static_cast<std::int32_t>(series.size()), 6, 1e-6,
                                         series.data(), model.data(), expected.data()),
            QUILLANE_OK);
  std::stringstream lines(readText(directory / "table.csv"));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line,
            "harmonic,frequency,period,offset,cos_amplitude,sin_amplitude,amplitude,phase,"
            "variance_share,passes,restart_passes,restarted");
  for (const quillane_harmonic_component& c : expected) {
    ASSERT_TRUE(std::getline(lines, line));
    const std::vector<std::string> f = splitFields(line);
    ASSERT_EQ(f.size(), 12u) << line;
    // The order must follow the header from frequency to variance_share. Field 0 is the harmonic's
    // number, so values[0] pairs with f[1] and values[7] with f[8]; the three integer columns
    // follow as f[9] to f[11].
    const double values[] = {c.frequency, c.period,    c.offset, c.cosAmplitude,
                             c.sinAmplitude, c.amplitude, c.phase, c.varianceShare};
    for (int i = 0; i < 8; ++i) {
      EXPECT_SAME_BITS(std::strtod(f[1 + i].c_str(), nullptr), values[i]) << line;
    }
    EXPECT_EQ(f[9], std::to_string(c.passes));
    EXPECT_EQ(f[10], std::to_string(c.restartPasses));
    EXPECT_EQ(f[11], std::to_string(c.restarted));
  }
  // Nothing may follow the sixth harmonic's row.
  EXPECT_FALSE(std::getline(lines, line));
  // The first harmonic is the solar cycle, restarted at the periodogram peak.
  EXPECT_NEAR(expected[0].period, 11.0, 1.0);
  EXPECT_EQ(expected[0].restarted, 1);
}

// The arguments are placed between the subcommand and the input file name, so a case lists only
// its options.
struct WarningCase {
  const char* name;
  std::string data;
  std::vector<std::string> arguments;
  std::vector<std::string> said;     // each must appear on standard error
  std::vector<std::string> notSaid;  // none may
};

// Six decimals are enough here, because these cases check the wording of messages and not bits.
std::string column(const std::vector<double>& values) {
  std::string text = "v\n";
  for (double v : values) text += std::to_string(v) + "\n";
  return text;
}

// Runs while GoogleTest registers the suite, so the sunspot file is read before any test body
// starts.
std::vector<WarningCase> warningCases() {
  std::vector<double> sunspots = sunspotActivity();
  std::vector<double> slowCycle, noise;
  unsigned state = 7;
  for (int k = 0; k < 200; ++k) {
    // One cycle takes 500 rows and the series has 200, so it shows only 0.4 of a cycle. The fit
    // therefore need not find 500: the message expected below names a period of 322.5, still
    // longer than the record.
    slowCycle.push_back(std::cos(2.0 * 3.141592653589793 * k / 500.0));
    // A fixed seed and unsigned arithmetic, which wraps instead of overflowing, give the same
    // noise on every run. Dropping the low 8 bits of a 32-bit state leaves 24, and dividing by 2
    // to the 24th maps them into 0 up to but not including 1; the first value is about 0.7985.
    state = state * 1103515245u + 12345u;
    noise.push_back(static_cast<double>(state >> 8) / 16777216.0);
  }
  return {
      {"TableOnStandardError",
       column(sunspots),
       {"-n", "2"},
       {"harmonic   frequency", "(restarted at the periodogram peak)"},
       {"5001"}},
      {"PeriodLongerThanTheRecord",
       column(slowCycle),
       {"-n", "1"},
       {"is longer than the record of 200 values", "period 322.5"},
       {}},
      {"ExplainsLittle",
       column(noise),
       {"-n", "3", "--tolerance", "1e-9"},
       {"% of the variance left before it: no dominant cycle remains"},
       {}},
      {"ConstantSeriesIsNotFinite",
       column(std::vector<double>(12, 5.0)),
       {"-n", "2"},
       {"not finite from harmonic 1 on", "after 1 pass (a constant residual"},
       {"5001", "did not settle"}},
  };
}

void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

class HarmonicWarnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(HarmonicWarnings, GiveTheNumbers) {
  const WarningCase& c = GetParam();
  const auto directory = scratchDirectory();
  writeText(directory / "in.csv", c.data);
  std::vector<std::string> arguments{"harmonic"};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  arguments.push_back("in.csv");
  const CommandResult run = runQuillane(arguments, directory);
  // A warning does not make the command fail, not even for the constant series whose harmonics are
  // not finite. As an EXPECT, it lets the message checks below run even when the exit code is
  // wrong.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const std::string& text : c.said) {
    EXPECT_NE(run.err.find(text), std::string::npos) << text << "\n" << run.err;
  }
  // Phrases that belong to another situation must be absent; for the constant series, for
  // instance, the message that a fit did not settle.
  for (const std::string& text : c.notSaid) {
    EXPECT_EQ(run.err.find(text), std::string::npos) << text << "\n" << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, HarmonicWarnings, ::testing::ValuesIn(warningCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane::testing
