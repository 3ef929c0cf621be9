// Running the quillane command from a test: its exit status, standard output and standard
// error, in a scratch directory of the test's own.
#ifndef QUILLANE_TESTS_CLI_RUN_COMMAND_H
#define QUILLANE_TESTS_CLI_RUN_COMMAND_H

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quillane::testing {

struct CommandResult {
  int exitCode = -1;  // -1 when the command did not exit normally (a signal: a crash)
  std::string out, err;
};

inline std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The comma-separated fields of one CSV line (no quoting: the command writes none).
inline std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  std::string field;
  while (std::getline(stream, field, ',')) fields.push_back(field);
  return fields;
}

inline std::string shellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A directory named after the running test, emptied on entry. It lies in the test's working
// directory (its build tree), so that two build trees testing at once never share one.
inline std::filesystem::path scratchDirectory() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const auto directory = std::filesystem::current_path() / "cli-scratch" / name;
  std::filesystem::remove_all(directory);
  std::filesystem::create_directories(directory);
  return directory;
}

// `environment` holds NAME=VALUE settings for the command alone; `redirections` replaces the
// standard ones ("<stdin.txt >stdout.txt 2>stderr.txt"). A command ended by signal S gives
// exit code 128 + S, as the shell reports it.
inline CommandResult runQuillane(const std::vector<std::string>& arguments,
                                 const std::filesystem::path& directory,
                                 const std::string& standardInput = "",
                                 const std::vector<std::string>& environment = {},
                                 const std::string& redirections = "") {
  std::string command = "cd " + shellQuoted(directory.string()) + " && ";
  if (!environment.empty()) {
    command += "env";
    for (const std::string& setting : environment) command += " " + shellQuoted(setting);
    command += " ";
  }
  command += shellQuoted(QUILLANE_CLI_PATH);
  for (const std::string& argument : arguments) command += " " + shellQuoted(argument);
  writeText(directory / "stdin.txt", standardInput);
  command += redirections.empty() ? std::string(" <stdin.txt >stdout.txt 2>stderr.txt") : " " + redirections;
  const int status = std::system(command.c_str());
  CommandResult result;
  if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = readText(directory / "stdout.txt");
  result.err = readText(directory / "stderr.txt");
  return result;
}

}  // namespace quillane::testing

#endif  // QUILLANE_TESTS_CLI_RUN_COMMAND_H
