// Doubles as text that reads back to the same bits: the shortest round-trip form.
#ifndef QUILLANE_CLI_NUMBER_FORMAT_H
#define QUILLANE_CLI_NUMBER_FORMAT_H

#include <string>

namespace quillane::cli {

// The shortest decimal text that parses back to exactly `value` ("nan", "inf", "-inf" for the
// non-finite values; every NaN is written as "nan").
std::string formatShortest(double value);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_NUMBER_FORMAT_H
