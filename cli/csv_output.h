// An analysis as CSV: the index column when there is one, the input column, then one column per result line and per band.
#ifndef QUILLANE_CLI_CSV_OUTPUT_H
#define QUILLANE_CLI_CSV_OUTPUT_H

#include <string>

#include "analysis.h"
#include "output_file.h"

namespace quillane::cli {

// A header row and one row per input value, every number in shortest round-trip form, handed
// to `sink` in pieces of some tens of kilobytes.
void formatCsv(const Analysis& analysis, const TextSink& sink);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_CSV_OUTPUT_H
