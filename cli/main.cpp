// quillane: runs the library's analyses on a column of a CSV file and writes the results as
// CSV, optionally with an SVG chart. Exit status: 0 success, 1 unusable input or output,
// 2 refused request (bad option or argument), 3 out of memory.
#include <cctype>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <quillane.h>

#include "argument_check.h"
#include "cli_error.h"
#include "commands.h"
#include "display_text.h"
#include "output_file.h"
#include "standard_descriptors.h"
#include "standard_output_check.h"

namespace {

using namespace quillane::cli;

// The parser's own errors in the form of every other error of the command, "quillane: error:
// what" (the parser's sentence in lower case like the others), and where the options are listed.
std::string parseFailureMessage(const CLI::App* app, const CLI::Error& error) {
  std::string what = error.what();
  if (what.size() > 1 && std::isupper(static_cast<unsigned char>(what[0])) &&
      !std::isupper(static_cast<unsigned char>(what[1]))) {
    what[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(what[0])));
  }
  std::string command = app->get_name();
  for (const CLI::App* subcommand : app->get_subcommands()) command += " " + subcommand->get_name();
  return "quillane: error: " + shownOnTerminal(what) + "\nquillane: see '" + command + " --help'\n";
}

int runCommandLine(int argc, char** argv) {
  CLI::App app{"Trend analysis of a CSV series with the Quillane library", "quillane"};
  app.failure_message(parseFailureMessage);
  app.require_subcommand(1);
  app.footer(
      "Run 'quillane <subcommand> --help' for the options of each subcommand.\n"
      "Example:\n"
      "  quillane trend --period 40 --column realgdp --plot trend.svg data/macrodata.csv\n"
      "  quillane demo --plot demo.svg\n\n"
      "Exit status: 0 success; 1 input that cannot be used, or a file that cannot be read or\n"
      "written; 2 a refused request (unknown subcommand or option, argument outside the rules);\n"
      "3 out of memory. SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT and the other signals that\n"
      "end a process end it by that signal (a shell reports 128 + its number) with no temporary\n"
      "file left; a replaced file is replaced whole or not at all.");
  bool showVersion = false;
  app.add_flag("--version", showVersion, "print the library version and exit");
  const std::vector<Command> commands{addTrendCommand(app), addHarmonicCommand(app),
                                      addBandsCommand(app), addRegressCommand(app),
                                      addDemoCommand(app)};
  try {
    checkNames(app, std::vector<std::string>(argv + 1, argv + argc));
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::RequiredError& error) {
    // --version alone names no subcommand; that is not an error.
    if (showVersion) {
      std::cout << "quillane " << QUILLANE_VERSION_STRING << '\n';
      return exitSuccess;
    }
    app.exit(error);
    return exitUsageError;
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? exitSuccess : exitUsageError;
  }
  for (const Command& command : commands) {
    if (command.parser->parsed()) command.run();
  }
  return exitSuccess;
}

// Every message of the command as it reaches standard error (see shownOnTerminal): one line,
// whatever its text holds, so that an argument cannot forge a line of its own.
int reportError(const std::exception& error, int exitCode) {
  std::cerr << "quillane: error: " << shownOnTerminal(error.what()) << '\n';
  return exitCode;
}

int reportUsageError(const UsageError& error) {
  reportError(error, exitUsageError);
  if (!error.hint().empty()) std::cerr << "quillane: " << shownOnTerminal(error.hint()) << '\n';
  return exitUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  holdStandardDescriptors();
  watchStandardOutput();
  installCleanupOnSignals();
  try {
    const int exitCode = runCommandLine(argc, argv);
    const std::string failure = standardOutputFailure();
    if (exitCode != exitSuccess || failure.empty()) return exitCode;
    throw InputError(failure);
  } catch (const UsageError& error) {
    return reportUsageError(error);
  } catch (const InputError& error) {
    return reportError(error, exitInputError);
  } catch (const std::bad_alloc&) {
    std::cerr << "quillane: error: out of memory\n";
    return exitOutOfMemory;
  } catch (const std::exception& error) {
    return reportError(error, exitInputError);
  }
}
