// What the command writes through std::cout (the help, the version, the demo's summary) is
// checked when it ends, as the results written to standard output are: a closed standard
// output or a write error (a full device) is a failure, not a silent loss.
#ifndef QUILLANE_CLI_STANDARD_OUTPUT_CHECK_H
#define QUILLANE_CLI_STANDARD_OUTPUT_CHECK_H

#include <string>

namespace quillane::cli {

// Call after holdStandardDescriptors(): when standard output was closed at the start,
// std::cout from then on records that it was written to and drops the text.
void watchStandardOutput();

// Flushes std::cout. Empty when all that was written to it reached standard output, else the
// message: "<stdout>: the descriptor is closed: ..." or "<stdout>: write error: reason".
std::string standardOutputFailure();

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_STANDARD_OUTPUT_CHECK_H
