// CSV reading: a small state machine over characters that keeps the line and column of every
// cell, so a message can point at the exact place.
#include "csv_table.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <system_error>

#include "cli_error.h"

namespace quillane::cli {

namespace {

// The library counts values in 32-bit signed integers; a longer series cannot be passed.
constexpr std::size_t maximumRows = static_cast<std::size_t>(std::numeric_limits<int>::max());

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

class CsvScanner {
 public:
  CsvScanner(std::istream& in, const std::string& source) : in_(in), source_(source) {}

  // The next record, or false at the end of the input. Blank lines are skipped.
  bool next(std::vector<CsvCell>& record) {
    for (;;) {
      record.clear();
      if (in_.peek() == std::char_traits<char>::eof()) return false;
      readRecord(record);
      if (!(record.size() == 1 && record[0].text.empty() && !lastFieldQuoted_)) return true;
    }
  }

  long line() const { return line_; }

 private:
  int get() {
    const int c = in_.get();
    if (c == '\r') {
      if (in_.peek() == '\n') in_.get();
      return '\n';
    }
    return c;
  }

  void advance(int c) {
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
  }

  void readRecord(std::vector<CsvCell>& record) {
    CsvCell cell{{}, line_, column_};
    lastFieldQuoted_ = false;
    for (;;) {
      int c = get();
      if (c == std::char_traits<char>::eof() || c == '\n') {
        advance('\n');
        record.push_back(std::move(cell));
        return;
      }
      if (c == ',') {
        advance(c);
        record.push_back(std::move(cell));
        cell = CsvCell{{}, line_, column_};
        lastFieldQuoted_ = false;
        continue;
      }
      if (c == '"' && trimmed(cell.text).empty()) {
        readQuoted(cell);
        continue;
      }
      advance(c);
      cell.text.push_back(static_cast<char>(c));
    }
  }

  // From an opening quote to its closing quote; the text between, with "" read as ".
  void readQuoted(CsvCell& cell) {
    const long openLine = line_, openColumn = column_;
    advance('"');
    cell.text.clear();
    lastFieldQuoted_ = true;
    for (;;) {
      const int c = get();
      if (c == std::char_traits<char>::eof()) {
        throw InputError(placeMessage(source_, openLine, openColumn,
                                      "quoted field is not closed before the end of the file"));
      }
      advance(c);
      if (c == '"') {
        if (in_.peek() != '"') return;
        advance(in_.get());
      }
      cell.text.push_back(static_cast<char>(c));
    }
  }

  std::istream& in_;
  const std::string& source_;
  long line_ = 1;
  long column_ = 1;
  bool lastFieldQuoted_ = false;
};

// A cell's text as it may appear in a message: quoted, control bytes escaped, long text cut.
std::string quotedForMessage(const std::string& text) {
  constexpr std::size_t longest = 40;
  std::string shown = "\"";
  for (std::size_t i = 0; i < text.size() && i < longest; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      const char* digits = "0123456789abcdef";
      shown += "\\x";
      shown += digits[c >> 4];
      shown += digits[c & 15];
    } else {
      shown += static_cast<char>(c);
    }
  }
  if (text.size() > longest) shown += "...";
  return shown + "\"";
}

bool looksLikeHeader(const std::vector<CsvCell>& record) {
  double ignored;
  for (const CsvCell& cell : record) {
    if (readDouble(cell.text, ignored) == NumberText::notANumber) return true;
  }
  return false;
}

}  // namespace

NumberText readDouble(const std::string& text, double& value) {
  std::string number = trimmed(text);
  if (number.size() > 1 && number[0] == '+' && number[1] != '-') number.erase(0, 1);
  if (number.empty()) return NumberText::notANumber;
  const char* end = number.data() + number.size();
  const auto [stop, error] = std::from_chars(number.data(), end, value);
  if (stop != end) return NumberText::notANumber;
  if (error == std::errc::result_out_of_range) return NumberText::outOfRange;
  return error == std::errc() ? NumberText::number : NumberText::notANumber;
}

CsvTable parseCsv(const std::string& text, const std::string& source, HeaderMode mode) {
  CsvTable table;
  table.source = source;
  const bool hasByteOrderMark = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
  std::istringstream in(hasByteOrderMark ? text.substr(3) : text);
  CsvScanner scanner(in, source);
  std::vector<CsvCell> record;
  if (!scanner.next(record)) {
    throw InputError(placeMessage(source, 1, 1, "the file is empty: no header and no data rows"));
  }
  const std::size_t fieldCount = record.size();
  const long firstLine = record.front().line;
  const bool hasHeader = mode == HeaderMode::present ||
                         (mode == HeaderMode::detect && looksLikeHeader(record));
  if (hasHeader) {
    for (const CsvCell& cell : record) table.header.push_back(trimmed(cell.text));
    table.headerLine = firstLine;
  } else {
    table.rows.push_back(record);
  }
  while (scanner.next(record)) {
    if (record.size() != fieldCount) {
      throw InputError(placeMessage(
          source, record.front().line, 1,
          "row has " + std::to_string(record.size()) + (record.size() == 1 ? " field" : " fields") +
              ", but line " +
              std::to_string(firstLine) + " has " + std::to_string(fieldCount)));
    }
    if (table.rows.size() == maximumRows) {
      throw InputError(placeMessage(source, record.front().line, 1,
                                    "too many rows: a series holds at most " +
                                        std::to_string(maximumRows) + " values"));
    }
    table.rows.push_back(record);
  }
  table.endLine = scanner.line();
  if (table.rows.empty()) {
    throw InputError(placeMessage(source, table.endLine, 1, "no data rows after the header"));
  }
  return table;
}

CsvTable readCsv(const std::string& path, HeaderMode mode) {
  const bool standardInput = path == "-";
  std::ifstream file;
  if (!standardInput) {
    file.open(path, std::ios::binary);
    if (!file) throw InputError(path + ": cannot open the file for reading");
  }
  std::istream& in = standardInput ? std::cin : file;
  std::ostringstream text;
  text << in.rdbuf();
  const std::string source = standardInput ? "<stdin>" : path;
  if (in.bad()) throw InputError(source + ": read error");
  return parseCsv(text.str(), source, mode);
}

Series takeSeries(const CsvTable& table, const std::string& column) {
  const std::size_t fieldCount = table.header.empty() ? table.rows.front().size() : table.header.size();
  std::size_t field = fieldCount;
  for (std::size_t i = 0; i < table.header.size() && field == fieldCount; ++i) {
    if (table.header[i] == column) field = i;
  }
  if (field == fieldCount && !column.empty() &&
      column.find_first_not_of("0123456789") == std::string::npos) {
    const unsigned long position = column.size() > 9 ? 0 : std::stoul(column);
    if (position < 1 || position > fieldCount) {
      throw InputError(placeMessage(table.source, table.header.empty() ? 1 : table.headerLine, 1,
                                    "no column " + column + ": the file has " +
                                        std::to_string(fieldCount) + " columns"));
    }
    field = position - 1;
  }
  if (field == fieldCount) {
    std::string names;
    for (const std::string& name : table.header) names += (names.empty() ? "" : ", ") + name;
    throw InputError(placeMessage(
        table.source, table.header.empty() ? 1 : table.headerLine, 1,
        table.header.empty()
            ? "no column named \"" + column + "\": the file has no header row, give a position"
            : "no column named \"" + column + "\" (the columns are: " + names + ")"));
  }

  Series series;
  series.name = table.header.empty() ? "column " + std::to_string(field + 1) : table.header[field];
  series.values.reserve(table.rows.size());
  series.lines.reserve(table.rows.size());
  for (const auto& row : table.rows) {
    const CsvCell& cell = row[field];
    double value;
    const NumberText reading = readDouble(cell.text, value);
    if (reading != NumberText::number) {
      throw InputError(placeMessage(
          table.source, cell.line, cell.column,
          "cell " + quotedForMessage(cell.text) + " in column \"" + series.name + "\" " +
              (reading == NumberText::outOfRange ? "is outside the range of a double"
                                                 : "is not a number")));
    }
    series.values.push_back(value);
    series.lines.push_back(cell.line);
  }
  return series;
}

}  // namespace quillane::cli
