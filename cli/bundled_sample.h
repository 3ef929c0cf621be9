// The sample bundled into the command: US real GDP and other quarterly series, 1959-2009
// (public domain; see data/README.md for the source).
#ifndef QUILLANE_CLI_BUNDLED_SAMPLE_H
#define QUILLANE_CLI_BUNDLED_SAMPLE_H

namespace quillane::cli {

extern const char* const bundledSampleName;  // "macrodata.csv"
extern const char* const bundledSampleText;  // the whole file

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_BUNDLED_SAMPLE_H
