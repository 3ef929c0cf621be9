// Names on the command line checked before the parser sees them: an unknown subcommand or
// option is named, with the closest valid name when one is close, instead of the parser's
// later and less helpful complaint (a required option it then misses).
#ifndef QUILLANE_CLI_ARGUMENT_CHECK_H
#define QUILLANE_CLI_ARGUMENT_CHECK_H

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace quillane::cli {

// Throws UsageError for the first unknown name.
void checkNames(const CLI::App& app, const std::vector<std::string>& arguments);

// The candidate nearest to `word` by edit distance, or empty when none is near enough to be
// a likely slip.
std::string closestName(const std::string& word, const std::vector<std::string>& candidates);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_ARGUMENT_CHECK_H
