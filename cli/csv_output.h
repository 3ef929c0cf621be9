// An analysis as CSV: the index column when there is one, the input column, then one column per result line and per band.
#ifndef QUILLANE_CLI_CSV_OUTPUT_H
#define QUILLANE_CLI_CSV_OUTPUT_H

#include <string>

#include "analysis.h"

namespace quillane::cli {

// A header row and one row per input value, every number in shortest round-trip form.
std::string formatCsv(const Analysis& analysis);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_CSV_OUTPUT_H
