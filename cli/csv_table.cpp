// CSV reading: a small state machine over a buffered stream of bytes that keeps the line and
// column of every field, so a message can point at the exact place, and the text only of the
// fields that are used.
#include "csv_table.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <memory>
#include <system_error>

#include "analyses.h"
#include "cli_error.h"
#include "display_text.h"
#include "progress.h"

namespace quillane::cli {

namespace {

// The library counts values in 32-bit signed integers; a longer series cannot be passed.
constexpr std::size_t maximumRows = static_cast<std::size_t>(std::numeric_limits<int>::max());
constexpr int endOfInput = -1;

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The encoding a file's first bytes show when it is UTF-16 or UTF-32 rather than UTF-8 (its
// byte-order mark, or for UTF-16 without one a NUL beside each of the first two ASCII
// characters); empty for anything else.
std::string wideEncodingOf(const char* bytes, std::size_t size) {
  const auto starts = [&](std::string_view prefix) {
    return size >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes);
  };
  using namespace std::string_view_literals;
  if (starts("\xFF\xFE\0\0"sv) || starts("\0\0\xFE\xFF"sv)) return "UTF-32";
  if (starts("\xFF\xFE"sv) || starts("\xFE\xFF"sv)) return "UTF-16";
  if (size >= 4) {
    const auto ascii = [](char c) { return c != '\0' && static_cast<unsigned char>(c) < 0x80; };
    const bool little = ascii(bytes[0]) && bytes[1] == '\0' && ascii(bytes[2]) && bytes[3] == '\0';
    const bool big = bytes[0] == '\0' && ascii(bytes[1]) && bytes[2] == '\0' && ascii(bytes[3]);
    if (little || big) return "UTF-16";
  }
  return {};
}

// Bytes from the source through a buffer of its own; the byte-order mark is dropped. A file in
// UTF-16 or UTF-32 is refused by name: read as bytes it would only give "no data rows".
class ByteStream {
 public:
  ByteStream(InputSource& source, Progress& progress) : source_(source), progress_(progress) {
    fill();
    const std::string wide = wideEncodingOf(next_, static_cast<std::size_t>(end_ - next_));
    if (!wide.empty()) {
      throw InputError(source.name() + ": the file is " + wide +
                       " text: the command reads UTF-8 (or ASCII); convert it first, for "
                       "instance with iconv -f " + wide + " -t UTF-8");
    }
    if (end_ - next_ >= 3 && std::equal(next_, next_ + 3, "\xEF\xBB\xBF")) next_ += 3;
  }
  int peek() {
    if (next_ == end_ && !fill()) return endOfInput;
    return static_cast<unsigned char>(*next_);
  }
  int get() {
    if (next_ == end_ && !fill()) return endOfInput;
    return static_cast<unsigned char>(*next_++);
  }

 private:
  bool fill() {
    if (finished_) return false;
    const std::size_t got = source_.read(buffer_.get(), capacity);
    consumed_ += got;
    if (source_.size() > 0) progress_.update(static_cast<double>(consumed_) / source_.size());
    next_ = buffer_.get();
    end_ = next_ + got;
    finished_ = got == 0;
    return got > 0;
  }

  static constexpr std::size_t capacity = 1 << 16;
  InputSource& source_;
  Progress& progress_;
  std::unique_ptr<char[]> buffer_{new char[capacity]};
  const char* next_ = nullptr;
  const char* end_ = nullptr;
  std::size_t consumed_ = 0;
  bool finished_ = false;
};

struct Field {
  std::string text;
  long line = 0, column = 0;
};

class CsvScanner {
 public:
  CsvScanner(ByteStream& in, const std::string& source) : in_(in), source_(source) {}

  // The next record into fields[0 .. count - 1], or false at the end of the input. Blank lines
  // are skipped. Only the fields with keep[f] set (all when keep is empty) get their text.
  bool next(std::vector<Field>& fields, std::size_t& count, const std::vector<char>& keep) {
    for (;;) {
      if (in_.peek() == endOfInput) return false;
      readRecord(fields, count, keep);
      if (!(count == 1 && fields[0].text.empty() && !lastFieldQuoted_ && blankRecord_)) return true;
    }
  }

  long line() const { return line_; }
  // The line of a last record that the input ended without a line break after; 0 if none.
  long unterminatedLine() const { return unterminatedLine_; }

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

  Field& startField(std::vector<Field>& fields, std::size_t& count) {
    if (fields.size() == count) fields.emplace_back();
    Field& field = fields[count++];
    field.text.clear();
    field.line = line_;
    field.column = column_;
    lastFieldQuoted_ = false;
    return field;
  }

  void readRecord(std::vector<Field>& fields, std::size_t& count, const std::vector<char>& keep) {
    count = 0;
    blankRecord_ = true;
    Field* field = &startField(fields, count);
    bool kept = keep.empty() || (keep.size() > 0 && keep[0]);
    bool leadingBlanksOnly = true;  // a quote opens a field only after blanks
    for (;;) {
      const int c = get();
      if (c == endOfInput || c == '\n') {
        if (c == endOfInput && !blankRecord_) unterminatedLine_ = line_;
        advance('\n');
        return;
      }
      blankRecord_ = false;
      if (c == ',') {
        advance(c);
        field = &startField(fields, count);
        kept = keep.empty() || (count - 1 < keep.size() && keep[count - 1]);
        leadingBlanksOnly = true;
        continue;
      }
      if (c == '"' && leadingBlanksOnly) {
        readQuoted(*field, kept);
        leadingBlanksOnly = false;
        continue;
      }
      if (c != ' ' && c != '\t') leadingBlanksOnly = false;
      advance(c);
      if (kept) field->text.push_back(static_cast<char>(c));
    }
  }

  // From an opening quote to its closing quote; the text between, with "" read as ".
  void readQuoted(Field& field, bool kept) {
    const long openLine = line_, openColumn = column_;
    advance('"');
    field.text.clear();
    lastFieldQuoted_ = true;
    for (;;) {
      const int c = get();
      if (c == endOfInput) {
        throw InputError(placeMessage(source_, openLine, openColumn,
                                      "quoted field is not closed before the end of the file"));
      }
      advance(c);
      if (c == '"') {
        if (in_.peek() != '"') return;
        advance(in_.get());
      }
      if (kept) field.text.push_back(static_cast<char>(c));
    }
  }

  ByteStream& in_;
  const std::string& source_;
  long line_ = 1;
  long column_ = 1;
  bool lastFieldQuoted_ = false;
  bool blankRecord_ = true;
  long unterminatedLine_ = 0;
};


// A cell's text as it may appear in a message: quoted and shown as names are, long text cut
// (at the start of a character, so that the cut leaves no broken sequence).
std::string quotedForMessage(std::string_view text) {
  constexpr std::size_t longest = 40;
  if (text.size() <= longest) return quotedName(text);
  std::size_t cut = longest;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  std::string shown = quotedName(text.substr(0, cut));
  return shown.insert(shown.size() - 1, "...");
}

// Names listed in a message: the first dozen, each cut as a cell is, then how many more, so
// that a file of 100,000 columns gives a message of a line, not of megabytes.
std::string listedNames(const std::vector<std::string>& names) {
  constexpr std::size_t listed = 12;
  std::string list;
  for (std::size_t k = 0; k < names.size() && k < listed; ++k) {
    std::string shown = quotedForMessage(names[k]);
    list += (list.empty() ? "" : ", ") + shown.substr(1, shown.size() - 2);
  }
  if (names.size() > listed) list += ", ... (" + std::to_string(names.size() - listed) + " more)";
  return list;
}

class TableReader {
 public:
  TableReader(InputSource& source, const ReadRequest& request)
      : request_(request),
        source_(source.name()),
        progress_("reading " + source.name()),
        stream_(source, progress_),
        scanner_(stream_, source_) {}

  Table read() {
    std::vector<Field> first;
    std::size_t firstCount = 0;
    if (!scanner_.next(first, firstCount, {})) {
      throw InputError(placeMessage(source_, 1, 1, "the file is empty: no header and no data rows"));
    }
    fieldCount_ = firstCount;
    firstLine_ = first[0].line;
    const bool hasHeader = request_.header == HeaderMode::present ||
                           (request_.header == HeaderMode::detect && !allDataLike(first));
    std::vector<Field> data;
    std::size_t dataCount = 0;
    if (hasHeader) {
      for (std::size_t f = 0; f < firstCount; ++f) header_.emplace_back(trimmed(first[f].text));
      headerLine_ = first[0].line;
      if (!scanner_.next(data, dataCount, {})) {
        throw InputError(placeMessage(source_, scanner_.line(), 1, "no data rows after the header"));
      }
    } else {
      data = std::move(first);
      dataCount = firstCount;
    }
    checkFieldCount(data, dataCount);
    chooseColumns(data);

    std::vector<char> keep(fieldCount_, 0);
    for (const Wanted& wanted : wanted_) keep[wanted.field] = 1;
    if (indexField_) keep[*indexField_] = 1;
    table_.source = source_;
    std::size_t row = 0;
    do {
      if (row == maximumRows) {
        throw InputError(placeMessage(source_, data[0].line, 1,
                                      "too many rows: a series holds at most " +
                                          std::to_string(maximumRows) + " values"));
      }
      checkFieldCount(data, dataCount);
      take(data, row++);
    } while (scanner_.next(data, dataCount, keep));
    progress_.finish();
    // A last line without a line break is taken as it stands (many editors write none), but
    // said, since it is also what a file cut short while being written looks like.
    if (const long line = scanner_.unterminatedLine(); line > 0) {
      warn({source_ + ":" + std::to_string(line) +
            ": the last line ends without a line break: if the file was cut short, its last "
            "value may be incomplete"});
    }
    for (Series& series : table_.columns) series.lines = lines_;
    return std::move(table_);
  }

 private:
  struct Wanted {
    std::size_t field;
    std::size_t series;  // position in table_.columns
  };

  bool isMissing(std::string_view text) const {
    const std::string_view cell = trimmed(text);
    if (cell.empty() || contract::spellsNaN(cell)) return true;
    return std::find(request_.missingMarkers.begin(), request_.missingMarkers.end(), cell) !=
           request_.missingMarkers.end();
  }

  bool dataLike(std::string_view text) const {
    double ignored;
    return isMissing(text) || readDouble(text, ignored) != NumberText::notANumber;
  }

  bool allDataLike(const std::vector<Field>& record) const {
    for (const Field& field : record) {
      if (!dataLike(field.text)) return false;
    }
    return true;
  }

  long headerPlaceLine() const { return header_.empty() ? firstLine_ : headerLine_; }

  std::string nameOf(std::size_t field) const {
    return header_.empty() ? "column " + std::to_string(field + 1) : header_[field];
  }

  void checkFieldCount(const std::vector<Field>& record, std::size_t count) const {
    if (count == fieldCount_) return;
    throw InputError(placeMessage(source_, record[0].line, 1,
                                  "row has " + std::to_string(count) +
                                      (count == 1 ? " field" : " fields") + ", but line " +
                                      std::to_string(firstLine_) + " has " +
                                      std::to_string(fieldCount_)));
  }

  // A header name, or else a 1-based position (decimal: "010" is 10).
  std::size_t fieldNamed(const std::string& column) const {
    for (std::size_t f = 0; f < header_.size(); ++f) {
      if (header_[f] == column) return f;
    }
    if (!column.empty() && column.find_first_not_of("0123456789") == std::string::npos) {
      const std::size_t digits = column.find_first_not_of('0');
      const bool small = digits == std::string::npos || column.size() - digits <= 9;
      const unsigned long position = small && digits != std::string::npos ? std::stoul(column) : 0;
      if (position < 1 || position > fieldCount_) {
        throw InputError(placeMessage(source_, headerPlaceLine(), 1,
                                      "no column " + column + ": the file has " +
                                          std::to_string(fieldCount_) +
                                          (fieldCount_ == 1 ? " column" : " columns")));
      }
      return position - 1;
    }
    const std::string names = listedNames(header_);
    throw InputError(placeMessage(
        source_, headerPlaceLine(), 1,
        header_.empty()
            ? "no column named \"" + column + "\": the file has no header row, give a position"
            : "no column named \"" + column + "\" (the columns are: " + names + ")"));
  }

  void chooseColumns(const std::vector<Field>& firstData) {
    if (request_.index) {
      if (!request_.index->empty()) indexField_ = fieldNamed(*request_.index);
    } else if (!header_.empty() && fieldCount_ > 1 && namesATimeAxis(header_[0])) {
      indexField_ = 0;
    }
    std::size_t seriesField = 0;
    if (!request_.column.empty()) {
      seriesField = fieldNamed(request_.column);
      if (!request_.index && indexField_ == seriesField) indexField_.reset();
    } else {
      std::vector<std::size_t> numeric;
      for (std::size_t f = 0; f < fieldCount_; ++f) {
        if (f != indexField_ && dataLike(firstData[f].text)) numeric.push_back(f);
      }
      if (numeric.size() != 1) {
        std::vector<std::string> numericNames;
        for (std::size_t f : numeric) numericNames.push_back(nameOf(f));
        const std::string names = listedNames(numericNames);
        throw InputError(placeMessage(
            source_, headerPlaceLine(), 1,
            numeric.empty() ? std::string("no numeric column: give the series with --column")
                            : std::to_string(numeric.size()) +
                                  " numeric columns: choose the series with --column (by name "
                                  "or 1-based position): " + names));
      }
      seriesField = numeric[0];
    }
    std::vector<std::size_t> fields{seriesField};
    for (const std::string& column : request_.alsoColumns) fields.push_back(fieldNamed(column));
    for (std::size_t f : fields) {
      wanted_.push_back({f, table_.columns.size()});
      Series series;
      series.source = source_;
      series.name = nameOf(f);
      table_.columns.push_back(std::move(series));
    }
    if (indexField_) table_.index.name = nameOf(*indexField_);
  }

  void take(const std::vector<Field>& record, std::size_t row) {
    const long line = record[0].line;
    if (row == 0) {
      lines_.firstLine = line;
    } else if (line != lines_.lineOf(row - 1) + 1) {
      lines_.jumps.emplace_back(row, line);
    }
    if (indexField_) {
      const std::string_view text = trimmed(record[*indexField_].text);
      table_.index.text.append(text);
      table_.index.ends.push_back(table_.index.text.size());
    }
    for (const Wanted& wanted : wanted_) {
      const Field& cell = record[wanted.field];
      Series& series = table_.columns[wanted.series];
      if (isMissing(cell.text)) {
        series.values.push_back(std::numeric_limits<double>::quiet_NaN());
        series.missing.push_back({row, cell.line, cell.column, std::string(trimmed(cell.text))});
        continue;
      }
      double value;
      const NumberText reading = readDouble(cell.text, value);
      if (reading != NumberText::number) {
        throw InputError(placeMessage(
            source_, cell.line, cell.column,
            "cell " + quotedForMessage(cell.text) + " in column " + quotedName(series.name) + " " +
                (reading == NumberText::outOfRange ? "is outside the range of a double"
                                                   : "is not a number")));
      }
      series.values.push_back(value);
    }
  }

  const ReadRequest& request_;
  std::string source_;
  Progress progress_;
  ByteStream stream_;
  CsvScanner scanner_;
  std::size_t fieldCount_ = 0;
  long firstLine_ = 1, headerLine_ = 0;
  std::vector<std::string> header_;
  std::optional<std::size_t> indexField_;
  std::vector<Wanted> wanted_;
  RowLines lines_;
  Table table_;
};

}  // namespace

long RowLines::lineOf(std::size_t row) const {
  const auto after = std::upper_bound(
      jumps.begin(), jumps.end(), row,
      [](std::size_t r, const std::pair<std::size_t, long>& jump) { return r < jump.first; });
  if (after == jumps.begin()) return firstLine + static_cast<long>(row);
  const auto& jump = *(after - 1);
  return jump.second + static_cast<long>(row - jump.first);
}

const MissingCell* Series::firstMissingIn(std::size_t first, std::size_t count) const {
  const auto at = std::lower_bound(missing.begin(), missing.end(), first,
                                   [](const MissingCell& cell, std::size_t r) { return cell.row < r; });
  return at != missing.end() && at->row < first + count ? &*at : nullptr;
}

NumberText readDouble(std::string_view text, double& value) {
  std::string_view number = trimmed(text);
  if (number.size() > 1 && number[0] == '+' && number[1] != '-') number.remove_prefix(1);
  if (number.empty()) return NumberText::notANumber;
  const char* end = number.data() + number.size();
  const auto [stop, error] = std::from_chars(number.data(), end, value);
  if (stop != end) return NumberText::notANumber;
  if (error == std::errc::result_out_of_range) return NumberText::outOfRange;
  return error == std::errc() ? NumberText::number : NumberText::notANumber;
}

// Whole words only, plural or not ("obs_date", "Fiscal Year", "dates"), so that "candidates"
// or "update" is not a date; a single "t" is the name of a time column too.
bool namesATimeAxis(std::string_view name) {
  std::string lower;
  for (char c : trimmed(name)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "t") return true;
  std::size_t at = 0;
  while (at < lower.size()) {
    const std::size_t begin = lower.find_first_of("abcdefghijklmnopqrstuvwxyz", at);
    if (begin == std::string::npos) break;
    const std::size_t end = lower.find_first_not_of("abcdefghijklmnopqrstuvwxyz", begin);
    std::string word = lower.substr(begin, end == std::string::npos ? end : end - begin);
    if (word.size() > 1 && word.back() == 's') word.pop_back();  // "dates", "years"
    for (const char* axis : {"date", "year", "time", "period", "datetime", "timestamp", "day",
                             "month", "quarter", "week"}) {
      if (word == axis) return true;
    }
    at = end == std::string::npos ? lower.size() : end;
  }
  return false;
}

Table readTable(InputSource& source, const ReadRequest& request) {
  TableReader reader(source, request);
  return reader.read();
}

}  // namespace quillane::cli
