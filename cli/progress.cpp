#include "progress.h"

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

void writeStandardError(const std::string& text) {
  // A failed write of a progress bar is no reason to stop the work.
  [[maybe_unused]] const ssize_t ignored = ::write(2, text.data(), text.size());
}

}  // namespace

Progress::Progress(std::string label)
    : label_(shownOnTerminal(label)), start_(commandStart), enabled_(isatty(2) == 1) {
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
  const int filled = static_cast<int>(share * barWidth);
  char percent[8];
  std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(share * 100));
  writeStandardError("\r" + label_ + " [" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(barWidth - filled), ' ') + "] " + percent);
}

void Progress::finish() {
  if (!drawn_) return;
  drawn_ = false;
  writeStandardError("\r" + std::string(label_.size() + barWidth + 8, ' ') + "\r");
}

}  // namespace quillane::cli
