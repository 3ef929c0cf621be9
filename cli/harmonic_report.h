// What `quillane harmonic` says about each harmonic it fitted: the table (standard error or
// CSV) and the warnings that a harmonic explains little or is longer than the record.
#ifndef QUILLANE_CLI_HARMONIC_REPORT_H
#define QUILLANE_CLI_HARMONIC_REPORT_H

#include <cstddef>
#include <string>
#include <vector>

#include <quillane_toolkit.h>

namespace quillane::cli {

// A harmonic explaining less than this share of the variance left before it is reported.
constexpr double smallVarianceShare = 0.05;

// One line per harmonic, aligned, for a reader.
std::string componentsTable(const std::vector<quillane_harmonic_component>& components);

// The same as CSV: a header row, then one row per harmonic, numbers in shortest round-trip form.
std::string componentsCsv(const std::vector<quillane_harmonic_component>& components);

// Warnings with the numbers: a harmonic that explains little, a period longer than the record
// of `count` values, and a model that is not finite, naming the first harmonic that made it so.
std::vector<std::string> componentWarnings(
    const std::vector<quillane_harmonic_component>& components, std::size_t count);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_HARMONIC_REPORT_H
