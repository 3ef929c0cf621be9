// quillane regress: a least-squares polynomial over a segment, the row index as abscissa; with
// --window, the regression channel: the fit of each trailing window at its last value.
#include <memory>

#include "commands.h"

namespace quillane::cli {

Command addRegressCommand(CLI::App& app) {
  auto request = std::make_shared<RegressRequest>();
  return addSingleResultCommand(
      app,
      {"regress", "least-squares polynomial over a segment (NaN outside it)",
       "  quillane regress --degree 2 --first 100 --span 80 --column realgdp data/macrodata.csv\n"
       "  quillane regress --degree 2 --first 100 --span 80 --column realgdp -o results.csv "
       "data/macrodata.csv\n"
       "  quillane regress --degree 1 --last 40 --column realgdp data/macrodata.csv",
       [request](CLI::App& parser) {
         addRegressOptions(parser, *request);
         addDecimalOption(parser, "--last", request->last,
                          "fit the last N values (in place of --first and --span)")
             ->type_name("N")
             ->excludes("--first")
             ->excludes("--span");
       },
       [request] {
         return (request->window ? "Regression channel, window " +
                                       std::to_string(*request->window) + ", degree "
                                 : std::string("Polynomial regression, degree ")) +
                std::to_string(request->degree);
       },
       [request](const Series& series, MissingPolicy) { return computeRegression(series, *request); },
       false, {}, {}, {}});
}

}  // namespace quillane::cli
