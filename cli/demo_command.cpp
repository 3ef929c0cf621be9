// quillane demo: the trend (lambda 1600, the customary weight for quarterly data), bands
// around it and a harmonic model of US real GDP from the bundled sample, a short summary on
// standard output and a chart in demo.svg. The harmonics model the cycle around the trend:
// fitted to the series itself, the first of them would describe the growth, not a cycle.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>

#include "analyses.h"
#include "bundled_sample.h"
#include "commands.h"
#include "contract/smoothing_conventions.h"
#include "cli_error.h"
#include "library_calls.h"
#include "output_file.h"

namespace quillane::cli {

namespace {

double rootMeanSquare(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum / static_cast<double>(a.size()));
}

std::string fixed(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

Command addDemoCommand(CLI::App& app) {
  struct Options {
    OutputOptions output{"", "demo.svg"};
  };
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand(
      "demo", "trend, bands and harmonic model of US real GDP 1959-2009 (bundled sample)");
  CLI::Option* plot = command->add_option("--plot", options->output.plot,
                                          "where to draw the chart (an existing file only when "
                                          "named here)")
                          ->type_name("FILE")
                          ->capture_default_str();
  command->add_option("-o,--output", options->output.output,
                      "also write the results as CSV to FILE")
      ->type_name("FILE");
  command->footer("Example:\n  quillane demo --plot gdp.svg");
  return {command, [options, plot] {
            const OutputOptions& output = options->output;
            // The chart's default name may stand for a file of the user's own: it is replaced
            // only when named.
            struct stat existing {};
            if (plot->count() == 0 && lstat(output.plot.c_str(), &existing) == 0) {
              throw UsageError("--plot " + output.plot + ": the file exists and the demo does not "
                               "replace it unasked: give --plot " + output.plot +
                               " to replace it, or --plot with another name");
            }
            checkOutputOptions(output, {}, !output.output.empty());
            TextSource sample(bundledSampleText, bundledSampleName);
            ReadRequest read;
            read.header = HeaderMode::present;
            read.column = "realgdp";
            Table table = readTable(sample, read);
            Analysis analysis =
                analysisOf(table, "US real GDP, quarterly 1959-2009: trend, bands and harmonic model");
            TrendRequest trend;
            trend.lambda = 1600.0;
            HarmonicRequest harmonic;
            harmonic.harmonics = 3;
            const std::vector<double> factors{1.0, 2.0};
            Computed trendLine = computeTrend(analysis.series, trend, MissingPolicy::refuse);
            analysis.bands =
                computeBands(analysis.series, trendLine, factors, MissingPolicy::refuse, nullptr);
            Series cycle = analysis.series;
            for (std::size_t i = 0; i < cycle.values.size(); ++i) {
              cycle.values[i] -= trendLine.line.values[i];
            }
            Computed model = computeHarmonic(cycle, harmonic);
            for (std::size_t i = 0; i < cycle.values.size(); ++i) {
              model.line.values[i] += trendLine.line.values[i];
            }
            model.line.name = "trend_plus_harmonic";
            const std::vector<double>& values = analysis.series.values;
            const double sigma = analysis.bands[0].upper[0] - trendLine.line.values[0];
            std::ostringstream summary;
            summary << "Quillane demo: " << analysis.series.name << " from the bundled "
                    << bundledSampleName << ", " << values.size() << " quarters\n"
                    << "  trend, lambda 1600 (quarterly data; cut-off period "
                    << fixed(*contract::periodOfLambda(*trend.lambda), 1) << " quarters): from " << fixed(trendLine.line.values.front(), 1) << " to "
                    << fixed(trendLine.line.values.back(), 1) << "\n"
                    << "  bands at 1 and 2 sigma around the trend: sigma " << fixed(sigma, 2)
                    << "\n"
                    << "  trend plus a harmonic model of the cycle, " << harmonic.harmonics
                    << " harmonics: RMS deviation from the series "
                    << fixed(rootMeanSquare(model.line.values, values), 2) << "\n";
            analysis.lines.push_back(std::move(trendLine.line));
            analysis.lines.push_back(std::move(model.line));
            // The summary follows the files, so that a refused --output prints nothing, and it
            // keeps off standard output when a file goes there.
            writeResults(analysis, output, !output.output.empty());
            const bool toStandardOutput =
                meansStandardOutput(output.output) || meansStandardOutput(output.plot);
            std::ostream& report = toStandardOutput ? std::cerr : std::cout;
            report << summary.str();
            if (!output.plot.empty()) report << "  chart written to " << output.plot << '\n';
          }};
}

}  // namespace quillane::cli
