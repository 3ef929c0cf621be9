/*
 * Formats a double through std::to_chars into a fixed buffer, so the locale plays no part.
 */
#include "number_format.h"

#include <charconv>
#include <cmath>

namespace quillane::cli {

std::string formatShortest(double value) {
  if (std::isnan(value)) return "nan";
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace quillane::cli
