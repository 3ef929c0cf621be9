/*
 * Checks the option and subcommand names on the command line against a CLI::App, so that a
 * misspelt one is answered with the closest known name. checkNames walks the arguments in order,
 * looking options up in the app until it meets a subcommand and in that subcommand afterwards; a
 * name it cannot find ends the walk with a UsageError. closestName picks the suggestion by edit
 * distance.
 */
#include "argument_check.h"

#include <algorithm>
#include <cctype>

#include "cli_error.h"

namespace quillane::cli {

namespace {

// Levenshtein distance, with a transposition of neighbours counted as one edit.
std::size_t editDistance(const std::string& a, const std::string& b) {
  // d[i][j] is the distance between the first i characters of a and the first j of b, so the last
  // cell is the answer. "lamdba" is 1 away from "lambda" through the swap test below;
  // single-letter edits alone would need 2.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// A value such as -1 or -.5 is a number, not an option.
bool looksLikeNumber(const std::string& argument) {
  return argument.size() > 1 && argument[0] == '-' &&
         (std::isdigit(static_cast<unsigned char>(argument[1])) || argument[1] == '.');
}

const CLI::Option* findOption(const CLI::App& command, const std::string& name) {
  for (const CLI::Option* option : command.get_options()) {
    if (option->check_name(name)) return option;
  }
  return nullptr;
}

std::vector<std::string> longNames(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  }
  return names;
}

std::string commandName(const CLI::App& command) {
  std::string name;
  for (const CLI::App* at = &command; at != nullptr; at = at->get_parent()) {
    name = at->get_name() + (name.empty() ? "" : " " + name);
  }
  return name;
}

[[noreturn]] void unknownOption(const CLI::App& command, const std::string& option) {
  const std::string name = option.substr(0, option.find('='));
  const std::string closest = closestName(name, longNames(command));
  throw UsageError("unknown option " + name + " for '" + commandName(command) + "'" +
                       (closest.empty() ? "" : "; did you mean " + closest + "?"),
                   "see '" + commandName(command) + " --help'");
}

bool takesValue(const CLI::Option* option) { return option->get_type_size_max() > 0; }

}  // namespace

std::string closestName(const std::string& word, const std::vector<std::string>& candidates) {
  std::string best;
  std::size_t bestDistance = std::string::npos;
  for (const std::string& candidate : candidates) {
    const std::size_t distance = editDistance(word, candidate);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = candidate;
    }
  }
  // Leading dashes do not count towards the length. A suggestion may differ by a third of the
  // rest, or by 2 if that is more, but must differ by less than the whole: "--lamdba" has core 6,
  // limit 2 and distance 1, so "--lambda" is offered. With no candidates the result is empty.
  const std::size_t core = word.size() - std::min<std::size_t>(word.find_first_not_of('-'), word.size());
  return bestDistance <= std::max<std::size_t>(2, core / 3) && bestDistance < core ? best : std::string();
}

void checkNames(const CLI::App& app, const std::vector<std::string>& arguments) {
  const CLI::App* command = &app;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") return;
    if (argument.size() > 1 && argument[0] == '-' && !looksLikeNumber(argument)) {
      const bool isLong = argument[1] == '-';
      // A short name is the first two characters, so "-n5" is looked up as "-n" and the 5 counts
      // as its attached value.
      const std::string name = isLong ? argument.substr(0, argument.find('=')) : argument.substr(0, 2);
      const CLI::Option* option = findOption(*command, name);
      if (option == nullptr) unknownOption(*command, isLong ? argument : name);
      const bool valueAttached = isLong ? argument.find('=') != std::string::npos : argument.size() > 2;
      // Steps over the option's value, whatever it looks like; otherwise the 20 of "--window 20"
      // could be taken for a subcommand.
      if (takesValue(option) && !valueAttached) ++i;
      continue;
    }
    if (command != &app) continue;  // a positional argument of the subcommand
    std::vector<std::string> names;
    // The empty filter makes CLI11 return all subcommands; the call without an argument would give
    // those already parsed.
    for (const CLI::App* subcommand : app.get_subcommands(std::function<bool(const CLI::App*)>{})) names.push_back(subcommand->get_name());
    const auto found = std::find(names.begin(), names.end(), argument);
    if (found == names.end()) {
      const std::string closest = closestName(argument, names);
      std::string all;
      for (const std::string& name : names) all += (all.empty() ? "" : ", ") + name;
      throw UsageError("unknown subcommand '" + argument + "'" +
                       (closest.empty() ? " (the subcommands are: " + all + ")"
                                        : "; did you mean '" + closest + "'?"),
                       "see 'quillane --help'");
    }
    command = app.get_subcommand(argument);
  }
}

}  // namespace quillane::cli
