// quillane trend: the Hodrick-Prescott trend of the whole series, one-sided, or rolling.
#include <memory>

#include "cli_error.h"
#include "commands.h"
#include "lambda_rule.h"

namespace quillane::cli {

// The parser callback fills one shared request; the title, compute and table callbacks work on
// that same object, so a weight settled from the table's index shows up in the others.
Command addTrendCommand(CLI::App& app) {
  // Shared ownership, because the callbacks run after this function has returned; each holds a
  // copy of the pointer that keeps the request alive.
  auto request = std::make_shared<TrendRequest>();
  Command command = addSingleResultCommand(
      app,
      {"trend", "Hodrick-Prescott trend of a series (whole, one-sided or rolling)",
       "  quillane trend --period 40 --column realgdp data/macrodata.csv\n"
       "  quillane trend --lamb 1600 --column realgdp --plot trend.svg data/macrodata.csv\n"
       "  quillane trend --period 40 --window 60 --column realgdp data/macrodata.csv\n"
       "  quillane trend --lamb 100 --column JAN --plot elnino.svg data/elnino.csv\n"
       "  quillane trend --lamb ravn-uhlig --column realgdp data/macrodata.csv\n"
       "  quillane trend --lamb 45697600 --missing omit --plot co2.svg data/co2.csv",
       [request](CLI::App& parser) { addTrendOptions(parser, *request, true); },
       [request] { return trendTitle(*request); },
       [request](const Series& series, MissingPolicy missing) {
         return computeTrend(series, *request, missing);
       },
       true, {}, [request](const Table& table) { settleLambda(*request, table.index); }, {}});
  // Either --period or --lamb, checked before the input is read.
  CLI::App* parser = command.parser;
  // Copied out before the member is replaced; a wrapper that called command.run itself would
  // recurse without end.
  const auto run = command.run;
  command.run = [parser, request, run] {
    // A Ravn-Uhlig request passes even with no lambda yet, as settleLambda needs the table's index
    // first. With --window 60 alone, this throws.
    if (parser->count("--period") == 0 && !request->lambda && !request->ravnUhlig) {
      throw UsageError("trend needs --period N or --lamb X");
    }
    run();
  };
  return command;
}

}  // namespace quillane::cli
