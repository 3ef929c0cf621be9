// Reading a CSV file (or standard input) into text cells that remember where they stood, and
// taking one column of it as a series of doubles.
#ifndef QUILLANE_CLI_CSV_TABLE_H
#define QUILLANE_CLI_CSV_TABLE_H

#include <string>
#include <vector>

namespace quillane::cli {

enum class HeaderMode { detect, present, absent };

struct CsvCell {
  std::string text;
  long line;    // 1-based line of the cell's first character
  long column;  // 1-based character position of the cell within that line
};

struct CsvTable {
  std::string source;               // the file name used in messages ("<stdin>" for -)
  std::vector<std::string> header;  // empty when the file has no header row
  long headerLine = 0;
  std::vector<std::vector<CsvCell>> rows;  // every row has the same number of fields
  long endLine = 1;                          // the line just past the last record
};

// Fields are separated by commas; a field may be double-quoted, with "" for a quote inside.
// Lines end in LF, CRLF or CR; blank lines are skipped; a UTF-8 byte-order mark is dropped.
// A header row, when detected, is a first row with any field that does not read as a number.
// Throws InputError for an empty file, a file without data rows, a row whose field count
// differs from the first row, and an unterminated quote.
CsvTable parseCsv(const std::string& text, const std::string& source, HeaderMode mode);

// Reads `path`, or standard input when it is "-".
CsvTable readCsv(const std::string& path, HeaderMode mode);

struct Series {
  std::string name;            // the header name, or "column N" without a header
  std::vector<double> values;  // one per data row, in file order
  std::vector<long> lines;     // the line of each value, for messages about it
};

// The column named `column` in the header, or else at 1-based position `column`. Cells read
// as doubles with shortest-form parsing ("nan" and "inf" included, surrounding blanks allowed);
// anything else, a number outside the range of a double included, is an InputError that names
// the file, line and column.
Series takeSeries(const CsvTable& table, const std::string& column);

enum class NumberText {
  number,      // `value` holds it
  outOfRange,  // a number, but beyond the largest double or below the smallest subnormal
  notANumber,
};

// Whether the text, in full, reads as a double: the parse behind takeSeries, also used to
// detect a header (a field out of range is still a number there).
NumberText readDouble(const std::string& text, double& value);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_CSV_TABLE_H
