// Writing the command's results: every target is written only once every text is complete,
// a regular file (or a new one) is replaced atomically, and anything else is written in place.
#ifndef QUILLANE_CLI_OUTPUT_FILE_H
#define QUILLANE_CLI_OUTPUT_FILE_H

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace quillane::cli {

// The device and inode of a file, to tell whether two paths name one file however they are
// spelt (links, "./", another directory's "..").
struct FileIdentity {
  bool known = false;
  dev_t device = 0;
  ino_t inode = 0;
  bool regular = false;
  bool operator==(const FileIdentity& other) const {
    return known && other.known && device == other.device && inode == other.inode;
  }
};

// Receives a target's text piece by piece, so that a large result is never held whole.
using TextSink = std::function<void(const std::string&)>;

struct OutputTarget {
  std::string option;  // "--output", "--plot": for messages
  std::string path;    // "-" for standard output
  std::string text;    // the text, unless `produce` is set
  std::function<void(const TextSink&)> produce;  // hands the text to the sink in pieces
};

// Refuses (UsageError) a target that names the input file, and two targets that name one file
// or both standard output, before anything is computed or written.
void checkOutputTargets(const std::vector<OutputTarget>& targets, const FileIdentity& input);

// Writes every target, or throws InputError and leaves every target as it was (as far as
// the file system allows: a rename that fails after another succeeded cannot be undone).
//
// - A path that is or resolves (through symbolic links) to a regular file, or names no file
//   yet, is replaced atomically: a temporary file with a short name beside the file the links
//   lead to, created exclusively (never through a planted link), written, fsynced, given the
//   old file's mode (and owner where permitted), closed, and renamed over the target only
//   when every target has got this far; then the directory is synced.
// - "-", /dev/stdout, /dev/fd/N and anything that is not a regular file (a device, a FIFO, a
//   terminal) are opened and written in place, never replaced.
// - Temporary files are removed on every error path and when SIGINT, SIGTERM, SIGHUP or
//   SIGPIPE ends the command (see installCleanupOnSignals).
void writeOutputs(const std::vector<OutputTarget>& targets);

// Handlers that remove the temporary files of writeOutputs and then end the command by the
// same signal. A signal ignored when the command started stays ignored.
void installCleanupOnSignals();

// The identity of the file a path names (through links); unknown when it names none.
FileIdentity identityOfPath(const std::string& path);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_OUTPUT_FILE_H
