/*
 * Gathers names and value columns into two parallel lists, writes the header from one and the rows
 * from the other, and buffers the text between calls to the sink.
 */
#include "csv_output.h"

#include "number_format.h"
#include "progress.h"

namespace quillane::cli {

namespace {

std::string csvField(const std::string& text) {
  // Quotes only where a comma, quote or line break needs it, doubling inner quotes: a"b becomes
  // "a""b".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

void formatCsv(const Analysis& analysis, const TextSink& sink) {
  constexpr std::size_t pieceSize = 1 << 16;
  Progress progress("writing the results");
  // Pointers into `analysis`, not copies; both lists must grow in step, since position c pairs a
  // name with its values.
  std::vector<const std::string*> names{&analysis.series.name};
  std::vector<const std::vector<double>*> columns{&analysis.series.values};
  for (const ResultLine& line : analysis.lines) {
    names.push_back(&line.name);
    columns.push_back(&line.values);
  }
  for (const BandPair& pair : analysis.bands) {
    names.push_back(&pair.upperName);
    columns.push_back(&pair.upper);
    names.push_back(&pair.lowerName);
    columns.push_back(&pair.lower);
  }
  const bool indexed = !analysis.index.name.empty();
  std::string text;
  if (indexed) text += csvField(analysis.index.name) + ",";
  for (std::size_t c = 0; c < names.size(); ++c) text += (c ? "," : "") + csvField(*names[c]);
  text += '\n';
  // The input series sets the row count, so the index and the other columns must be at least as
  // long.
  for (std::size_t row = 0; row < analysis.series.values.size(); ++row) {
    if (indexed) text += csvField(std::string(analysis.index.at(row))) + ",";
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (c) text += ',';
      text += formatShortest((*columns[c])[row]);
    }
    text += '\n';
    if (text.size() >= pieceSize) {
      sink(text);
      text.clear();
      progress.update(static_cast<double>(row) / analysis.series.values.size());
    }
  }
  // What is left since the last full piece, possibly empty; without rows, the header alone.
  sink(text);
}

}  // namespace quillane::cli
