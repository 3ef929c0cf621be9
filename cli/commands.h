// One function per subcommand: it registers the subcommand's options with the parser and
// returns what running it does.
#ifndef QUILLANE_CLI_COMMANDS_H
#define QUILLANE_CLI_COMMANDS_H

#include "command_options.h"

namespace quillane::cli {

Command addTrendCommand(CLI::App& app);
Command addHarmonicCommand(CLI::App& app);
Command addBandsCommand(CLI::App& app);
Command addRegressCommand(CLI::App& app);
Command addDemoCommand(CLI::App& app);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_COMMANDS_H
