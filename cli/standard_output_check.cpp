/*
 * Finds out at the end of the command whether the text sent through std::cout got out, using a
 * failing buffer when the descriptor was closed from the start.
 */
#include "standard_output_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>

#include "standard_descriptors.h"

namespace quillane::cli {

namespace {

// Takes the place of std::cout's buffer on a closed standard output: every write fails and is
// remembered.
class ClosedOutput : public std::streambuf {
 public:
  bool written = false;

 protected:
  int_type overflow(int_type) override {
    written = true;
    return traits_type::eof();
  }
  std::streamsize xsputn(const char*, std::streamsize count) override {
    written = written || count > 0;
    return 0;
  }
};

ClosedOutput closedOutput;

}  // namespace

void watchStandardOutput() {
  if (wasClosedAtStart(1)) std::cout.rdbuf(&closedOutput);
}

std::string standardOutputFailure() {
  // Comes first so that a closed descriptor gets its own message instead of a general write error.
  if (closedOutput.written) return "<stdout>: the descriptor is closed: there is nowhere to write";
  // Cleared so that an older error is not reported as the reason; if the stream had already failed
  // earlier, the reason reads "unknown".
  errno = 0;
  std::cout.flush();
  const bool failed = std::cout.fail() || std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  const int error = errno;
  if (!failed) return {};
  return "<stdout>: write error: " + std::string(error != 0 ? std::strerror(error) : "unknown");
}

}  // namespace quillane::cli
