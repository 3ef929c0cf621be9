// Text that reaches the user from a file or the command line (header names, cells, paths,
// arguments) as it may be shown: well-formed UTF-8 throughout, and no byte that a terminal
// would take for a command.
#ifndef QUILLANE_CLI_DISPLAY_TEXT_H
#define QUILLANE_CLI_DISPLAY_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace quillane::cli {

// The code point of the UTF-8 sequence that starts at text[at], and its length in bytes; the
// length is 0 when the byte starts no well-formed sequence (a stray continuation byte, an
// overlong form, a surrogate, beyond U+10FFFF, or cut short by the end of the text).
std::size_t decodeUtf8(std::string_view text, std::size_t at, char32_t& point);

// Appends the UTF-8 encoding of a code point.
void appendUtf8(std::string& out, char32_t point);

// The text as standard error shows it: each byte that starts no well-formed UTF-8 sequence
// becomes U+FFFD, and each control character (C0, DEL, C1) its escape \xNN, so that a
// name can neither garble the message nor drive the terminal; each bidirectional formatting
// character (reordersText) its escape \uXXXX. With keepLineBreaks a '\n' stays (for text
// that is entirely the command's own).
std::string shownOnTerminal(std::string_view text, bool keepLineBreaks = false);

// Whether a code point is a bidirectional formatting character (the embeddings, overrides and
// isolates U+202A-U+202E and U+2066-U+2069, the marks U+200E, U+200F and U+061C): shown as it
// is, it reorders the text after it, so standard error and the chart show its escape \uXXXX.
bool reordersText(char32_t point);

// "\uXXXX" (lower-case hexadecimal) for a code point below U+10000.
std::string escapedCodePoint(char32_t point);

// A name from a file as messages quote it: "name", shown as above.
std::string quotedName(std::string_view name);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_DISPLAY_TEXT_H
