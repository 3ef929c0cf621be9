// The two kinds of failure the command reports: a request it refuses (usage), and input it
// cannot use (a file, a cell). Both carry a complete message; main() prints it and exits.
#ifndef QUILLANE_CLI_CLI_ERROR_H
#define QUILLANE_CLI_CLI_ERROR_H

#include <stdexcept>
#include <string>
#include <utility>

namespace quillane::cli {

// Exit codes: 0 success, 1 input or output failure, 2 refused request, 3 out of memory.
enum ExitCode : int { exitSuccess = 0, exitInputError = 1, exitUsageError = 2, exitOutOfMemory = 3 };

// An argument outside what the command accepts; raised before any library call.
// The message is one line; `hint`, the command's own text, follows it on a line of its own
// ("see 'quillane trend --help'").
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  UsageError(const std::string& message, std::string hint)
      : std::runtime_error(message), hint_(std::move(hint)) {}
  const std::string& hint() const { return hint_; }

 private:
  std::string hint_;
};

// A file that cannot be read or written, or a cell that cannot be used. The message already
// names the place as "file:line:column: ...".
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "file:line:column: what" in the form compilers use, so editors can jump to the cell.
std::string placeMessage(const std::string& file, long line, long column, const std::string& what);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_CLI_ERROR_H
