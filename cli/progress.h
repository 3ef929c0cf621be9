// A progress bar on standard error once the command has run for about a second, drawn only
// when standard error is a terminal and standard output is not that same terminal, redrawn at
// most ten times a second within the terminal's width (never wrapping), and erased at the end.
#ifndef QUILLANE_CLI_PROGRESS_H
#define QUILLANE_CLI_PROGRESS_H

#include <chrono>
#include <string>

namespace quillane::cli {

class Progress {
 public:
  explicit Progress(std::string label);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void update(double share);  // share of the work done, 0 to 1
  void finish();              // erases the bar, if it was drawn

 private:
  std::string label_;
  std::chrono::steady_clock::time_point start_, lastDrawn_;
  bool enabled_;
  bool drawn_ = false;
  std::size_t shownColumns_ = 0;  // the widest line drawn, which the erasing covers
};

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_PROGRESS_H
