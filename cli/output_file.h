// Writing a result file all or nothing: the text goes to a temporary file beside the target,
// which is renamed over the target only once everything has been written and flushed.
#ifndef QUILLANE_CLI_OUTPUT_FILE_H
#define QUILLANE_CLI_OUTPUT_FILE_H

#include <string>

namespace quillane::cli {

// Replaces `path` with `text`, or throws InputError and leaves `path` as it was.
// A path of "-" writes to standard output instead.
void writeWholeFile(const std::string& path, const std::string& text);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_OUTPUT_FILE_H
