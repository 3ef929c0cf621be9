// What one run of the command produced: the index column, the input series, the result lines
// over the same rows, and band pairs. The CSV writer and the chart both read it.
#ifndef QUILLANE_CLI_ANALYSIS_H
#define QUILLANE_CLI_ANALYSIS_H

#include <cstddef>
#include <string>
#include <vector>

#include "csv_table.h"

namespace quillane::cli {

struct ResultLine {
  std::string name;
  std::vector<double> values;  // one per input value; NaN where the result is not defined
  std::size_t forecastFrom = static_cast<std::size_t>(-1);  // rows from here on: a forecast
};

struct BandPair {
  double factor;
  std::string upperName, lowerName;
  std::vector<double> upper, lower;  // NaN outside the rows the bands were computed over
};

struct Analysis {
  std::string title;
  Series series;
  std::vector<ResultLine> lines;
  std::vector<BandPair> bands;
  IndexColumn index;         // empty name: the rows are numbered
  bool cyclePanel = false;   // the chart adds a panel with the series minus lines[0]
};

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_ANALYSIS_H
