/*
 * Joins a place and a complaint into one line, as in data.csv:12:3: empty.
 */
#include "cli_error.h"

namespace quillane::cli {

std::string placeMessage(const std::string& file, long line, long column, const std::string& what) {
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
}

}  // namespace quillane::cli
