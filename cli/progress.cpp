#include "progress.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "display_text.h"

namespace quillane::cli {

namespace {

constexpr auto quietFor = std::chrono::seconds(1);
constexpr auto redrawEvery = std::chrono::milliseconds(100);
constexpr int barWidth = 30;

// The bar shows once the command as a whole has run for a second, whichever step it is in.
const auto commandStart = std::chrono::steady_clock::now();

// Columns of the terminal on standard error, read at each redraw (it may be resized); 80 when
// it does not say.
std::size_t terminalColumns() {
  struct winsize size {};
  if (ioctl(2, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
  return size.ws_col;
}

// Characters (code points) of UTF-8 text; the label's are all one column wide or taken so.
std::size_t columnsOf(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char byte : text) count += (byte & 0xC0) != 0x80;
  return count;
}

// The first `columns` characters of the text.
std::string firstColumns(const std::string& text, std::size_t columns) {
  std::size_t at = 0, seen = 0;
  while (at < text.size() && (seen < columns || (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) ++seen;
    ++at;
  }
  return text.substr(0, at);
}

// Whether standard output is the terminal standard error is: a bar drawn there would be glued
// into the results.
bool outputOnTheSameTerminal() {
  struct stat output {}, error {};
  if (isatty(1) != 1 || fstat(1, &output) != 0 || fstat(2, &error) != 0) return false;
  return output.st_rdev == error.st_rdev;
}

void writeStandardError(const std::string& text) {
  // A failed write of a progress bar is no reason to stop the work.
  [[maybe_unused]] const ssize_t ignored = ::write(2, text.data(), text.size());
}

}  // namespace

Progress::Progress(std::string label)
    : label_(shownOnTerminal(label)),
      start_(commandStart),
      enabled_(isatty(2) == 1 && !outputOnTheSameTerminal()) {
  if (label_.size() > 40) {
    std::size_t cut = 37;  // at the start of a character
    while (cut > 0 && (static_cast<unsigned char>(label_[cut]) & 0xC0) == 0x80) --cut;
    label_ = label_.substr(0, cut) + "...";
  }
}

Progress::~Progress() { finish(); }

void Progress::update(double share) {
  if (!enabled_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - start_ < quietFor || (drawn_ && now - lastDrawn_ < redrawEvery)) return;
  lastDrawn_ = now;
  drawn_ = true;
  share = std::clamp(share, 0.0, 1.0);
  char percent[8];
  std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(share * 100));
  // The line stays short of the last column, where a terminal would wrap it: the bar narrows
  // to 10, then the label is cut, then only the percentage is left.
  const std::size_t room = terminalColumns() - 1;
  constexpr std::size_t frame = 8;  // " [", "] " and "100%"
  constexpr std::size_t narrowest = 10;
  std::string line;
  if (room >= frame + narrowest) {
    std::size_t labelColumns = std::min(columnsOf(label_), room - frame - narrowest);
    const std::size_t bar = std::min<std::size_t>(barWidth, room - frame - labelColumns);
    const auto filled = static_cast<std::size_t>(share * static_cast<double>(bar));
    line = firstColumns(label_, labelColumns) + " [" + std::string(filled, '#') +
           std::string(bar - filled, ' ') + "] " + percent;
  } else if (room >= 4) {
    line = percent;
  }
  // What a longer earlier line left is covered, within the room.
  const std::size_t shown = columnsOf(line), cover = std::min(shownColumns_, room);
  writeStandardError("\r" + line + std::string(cover > shown ? cover - shown : 0, ' '));
  shownColumns_ = std::max(shownColumns_, shown);
}

void Progress::finish() {
  if (!drawn_) return;
  drawn_ = false;
  writeStandardError("\r" + std::string(std::min(shownColumns_, terminalColumns() - 1), ' ') + "\r");
}

}  // namespace quillane::cli
