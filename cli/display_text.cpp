/*
 * Rewrites arbitrary bytes as well-formed UTF-8 in which control and reordering characters appear
 * as visible escapes. shownOnTerminal drives the work: it decodes one sequence at a time, then
 * replaces, escapes or re-encodes what it got. The choice is made on code points, not on bytes, so
 * decoding has to come first. No state is kept between calls.
 */
#include "display_text.h"

namespace quillane::cli {

std::size_t decodeUtf8(std::string_view text, std::size_t at, char32_t& point) {
  const auto c = static_cast<unsigned char>(text[at]);
  if (c < 0x80) {
    point = c;
    return 1;
  }
  // Length 0 covers continuation bytes and also 0xC0 and 0xC1, which could only begin an overlong
  // form.
  const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
  if (length == 0 || c > 0xF4 || at + length > text.size()) return 0;
  char32_t decoded = length == 4 ? c & 0x07u : length == 3 ? c & 0x0Fu : c & 0x1Fu;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return 0;
    decoded = (decoded << 6) | (next & 0x3Fu);
  }
  // The bytes E0 80 80 have a valid pattern but decode to 0, below the 0x800 that needs three
  // bytes, so they are refused here.
  const char32_t smallest = length == 4 ? 0x10000 : length == 3 ? 0x800 : 0x80;
  if (decoded < smallest || decoded > 0x10FFFF || (decoded >= 0xD800 && decoded <= 0xDFFF)) return 0;
  point = decoded;
  return length;
}

void appendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

bool reordersText(char32_t point) {
  return (point >= 0x202A && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069) ||
         point == 0x200E || point == 0x200F || point == 0x061C;
}

std::string escapedCodePoint(char32_t point) {
  const char* const digits = "0123456789abcdef";
  std::string out = "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += digits[(point >> shift) & 15];
  return out;
}

std::string shownOnTerminal(std::string_view text, bool keepLineBreaks) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t point = 0;
    const std::size_t length = decodeUtf8(text, at, point);
    if (length == 0) {
      appendUtf8(out, 0xFFFD);
      // Skipping one byte only lets decoding pick up again at the next good sequence: E2 82 41
      // gives two U+FFFD and then "A".
      ++at;
      continue;
    }
    at += length;
    if (reordersText(point)) {
      out += escapedCodePoint(point);
      continue;
    }
    const bool control = point < 0x20 || (point >= 0x7F && point <= 0x9F);
    if (!control || (keepLineBreaks && point == '\n')) {
      appendUtf8(out, point);
      continue;
    }
    const char* const digits = "0123456789abcdef";
    out += "\\x";
    // Two digits are enough because a control character is at most 0x9F; the bytes C2 9B decode to
    // 0x9B and show as \x9b.
    out += digits[point >> 4];
    out += digits[point & 15];
  }
  return out;
}

std::string quotedName(std::string_view name) { return "\"" + shownOnTerminal(name) + "\""; }

}  // namespace quillane::cli
