// Reading the columns a command uses from a CSV file as it streams past: the series (and any
// further numeric column) as doubles, missing cells noted where they stand, and an index
// column (dates, years) as text. Other columns are scanned for their field count only, so the
// memory held is about that of the columns used.
#ifndef QUILLANE_CLI_CSV_TABLE_H
#define QUILLANE_CLI_CSV_TABLE_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contract/missing_values.h"
#include "input_source.h"

namespace quillane::cli {

enum class HeaderMode { detect, present, absent };

// The line on which each data row starts: consecutive unless blank lines or quoted line
// breaks intervene, so only the rows where the count jumps are kept.
struct RowLines {
  long firstLine = 1;
  std::vector<std::pair<std::size_t, long>> jumps;  // (row, its line), in row order
  long lineOf(std::size_t row) const;
};

struct MissingCell {
  std::size_t row;
  long line, column;   // of the cell, 1-based
  std::string marker;  // the cell's text: empty, a missing-value marker, or a NaN's spelling
};

struct Series {
  std::string source;                // the file name used in messages ("<stdin>" for -)
  std::string name;                  // the header name, or "column N" without a header
  std::vector<double> values;        // one per data row, in file order; NaN where missing
  std::vector<MissingCell> missing;  // in row order
  RowLines lines;
  long lineOf(std::size_t row) const { return lines.lineOf(row); }
  // The first missing cell among rows first .. first + count - 1, or nullptr.
  const MissingCell* firstMissingIn(std::size_t first, std::size_t count) const;
};

// The index column as text, one cell per data row (empty name: no index column).
struct IndexColumn {
  std::string name;
  std::string text;               // the cells one after another
  std::vector<std::size_t> ends;  // where each cell's text ends
  std::size_t size() const { return ends.size(); }
  std::string_view at(std::size_t row) const {
    const std::size_t begin = row == 0 ? 0 : ends[row - 1];
    return std::string_view(text).substr(begin, ends[row] - begin);
  }
};

struct ReadRequest {
  HeaderMode header = HeaderMode::detect;
  std::string column;                     // name or 1-based position; empty: the only numeric one
  std::vector<std::string> alsoColumns;   // further numeric columns (a centre line)
  std::optional<std::string> index;       // name or position; "": none; absent: detected
  // Besides these, the empty cell and every spelling of a NaN ("NAN", "-nan", "nan(1)").
  std::vector<std::string> missingMarkers = contract::defaultMissingMarkers();
};

struct Table {
  std::string source;
  IndexColumn index;
  std::vector<Series> columns;  // the requested column first, then alsoColumns in order
};

// Fields are separated by commas; a field may be double-quoted, with "" for a quote inside.
// Lines end in LF, CRLF or CR; blank lines are skipped; a UTF-8 byte-order mark is dropped.
// A header row, when detected, is a first row with any field that is neither a number nor
// missing. An index is detected as a first column whose header names a date, year, time or
// period. Throws InputError for a file without data rows, a row whose field count differs
// from the first row, an unterminated quote, a column that is not there, a cell of a numeric
// column that is not a number, and, without `column`, a file with more than one numeric
// column (the message lists them).
Table readTable(InputSource& source, const ReadRequest& request);

enum class NumberText {
  number,      // `value` holds it
  outOfRange,  // a number, but beyond the largest double or below the smallest subnormal
  notANumber,
};

// Whether the text, in full, reads as a double in shortest-form parsing ("inf" included,
// surrounding blanks and a leading '+' allowed).
NumberText readDouble(std::string_view text, double& value);

// Whether a header name reads as a date, year, time or period.
bool namesATimeAxis(std::string_view name);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_CSV_TABLE_H
