// A temporary file beside a target. Where the file system allows it, the file has no name
// until it is complete (O_TMPFILE): it is linked in under a temporary name just before it is
// renamed over the target, with every handled signal blocked, so no signal, SIGKILL included,
// can leave it behind. Elsewhere it is a named file from the start. A named temporary is
// removed unless it was renamed over the target: on every error path (the destructor) and
// when a fatal signal ends the command (a handler that unlinks the recorded paths, which is
// async-signal-safe, with the other handled signals blocked so that a second signal cannot
// cut the clean-up short, and re-raises the signal).
#ifndef QUILLANE_CLI_TEMPORARY_FILE_H
#define QUILLANE_CLI_TEMPORARY_FILE_H

#include <signal.h>
#include <sys/stat.h>

#include <string>

namespace quillane::cli {

class TemporaryFile {
 public:
  // Creates an unnamed file in `directory` (O_TMPFILE), or where that is not supported a file
  // named ".quillane-XXXXXX" (six random letters and digits) with O_CREAT | O_EXCL |
  // O_NOFOLLOW, so that an existing file or a planted link is never opened; mode 0600 until
  // finish. `target` names the final file in messages.
  TemporaryFile(const std::string& directory, const std::string& target);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int descriptor() const { return descriptor_; }
  const std::string& path() const { return path_; }  // empty while the file has no name

  // Each throws InputError naming the target and the reason.
  void write(const std::string& text);
  // Flushes the data to the device, gives the file the mode (and, where permitted, the owner)
  // of `previous`, or for a new file 0666 less the umask, and the extended attributes of the
  // file at `previousPath` (its POSIX ACL among them), and closes a named file; every error is
  // fatal. An attribute the file system or the user's privileges do not let the new file carry
  // (a security.* label set by policy, trusted.* for a user) is left out, as cp -a does.
  void finish(const struct stat* previous, const std::string& previousPath = {});
  // Gives an unnamed file its temporary name and closes it (a close error is fatal); nothing
  // for a named one. Call with the handled signals blocked (HandledSignalsBlocked) and rename
  // before unblocking them.
  void nameIt();
  void renameOver(const std::string& target);

 private:
  void copyExtendedAttributes(const std::string& from);

  std::string target_;
  std::string path_;
  std::string directory_;
  int descriptor_ = -1;
  int slot_ = -1;
  bool unnamed_ = false;
};

// Blocks the signals the clean-up handles for the lifetime of the object.
class HandledSignalsBlocked {
 public:
  HandledSignalsBlocked();
  ~HandledSignalsBlocked();
  HandledSignalsBlocked(const HandledSignalsBlocked&) = delete;
  HandledSignalsBlocked& operator=(const HandledSignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

// Writes all of `text` to `descriptor`, retrying short writes and interruptions; throws
// InputError "NAME: write error: reason".
void writeFully(int descriptor, const std::string& text, const std::string& name);

// See output_file.h.
void installTemporaryFileCleanup();

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_TEMPORARY_FILE_H
