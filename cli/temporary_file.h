// A temporary file beside a target, removed unless it was renamed over the target: on every
// error path (the destructor) and when a fatal signal ends the command (a handler that
// unlinks the recorded paths, which is async-signal-safe, and re-raises the signal).
#ifndef QUILLANE_CLI_TEMPORARY_FILE_H
#define QUILLANE_CLI_TEMPORARY_FILE_H

#include <sys/stat.h>

#include <string>

namespace quillane::cli {

class TemporaryFile {
 public:
  // Creates a file named ".quillane-XXXXXX" (six random letters and digits) in `directory`
  // with O_CREAT | O_EXCL | O_NOFOLLOW, so that an existing file or a planted link is never
  // opened; mode 0600 until setMode. `target` names the final file in messages.
  TemporaryFile(const std::string& directory, const std::string& target);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int descriptor() const { return descriptor_; }
  const std::string& path() const { return path_; }

  // Each throws InputError naming the target and the reason.
  void write(const std::string& text);
  // Flushes the data to the device, gives the file the mode (and, where permitted, the owner)
  // of `previous`, or for a new file 0666 less the umask, and closes it; every error is fatal.
  void finish(const struct stat* previous);
  void renameOver(const std::string& target);

 private:
  std::string target_;
  std::string path_;
  int descriptor_ = -1;
  int slot_ = -1;
};

// Writes all of `text` to `descriptor`, retrying short writes and interruptions; throws
// InputError "NAME: write error: reason".
void writeFully(int descriptor, const std::string& text, const std::string& name);

// See output_file.h.
void installTemporaryFileCleanup();

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_TEMPORARY_FILE_H
