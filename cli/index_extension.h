// The labels of the rows after the last one, for a forecast: an index column that advances by
// one constant step, read as integers (years, positions) or as dates (YYYYMMDD, YYYY-MM-DD,
// YYYY-MM: a constant number of days, or a constant number of months on one day of the
// month), continued in the form its cells are written in.
#ifndef QUILLANE_CLI_INDEX_EXTENSION_H
#define QUILLANE_CLI_INDEX_EXTENSION_H

#include <cstddef>
#include <string>
#include <vector>

#include "csv_table.h"

namespace quillane::cli {

// The `count` labels after the index's last cell. Throws UsageError, naming the rows where the
// step changes, when the index does not advance by one such step (or has fewer than 2 rows).
std::vector<std::string> extendedLabels(const IndexColumn& index, std::size_t count);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_INDEX_EXTENSION_H
