// Standard input, output and error as the command found them. A closed one is remembered and
// then held open on /dev/null, so that no file the command opens later takes its number (a
// temporary file on descriptor 1 would receive what is meant for standard output).
#ifndef QUILLANE_CLI_STANDARD_DESCRIPTORS_H
#define QUILLANE_CLI_STANDARD_DESCRIPTORS_H

namespace quillane::cli {

// Call first in main().
void holdStandardDescriptors();

// Whether descriptor 0, 1 or 2 was closed when the command started.
bool wasClosedAtStart(int descriptor);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_STANDARD_DESCRIPTORS_H
