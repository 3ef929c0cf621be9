// quillane harmonic: the series as its mean plus sinusoids found one after another.
#include <memory>

#include "commands.h"

namespace quillane::cli {

Command addHarmonicCommand(CLI::App& app) {
  auto request = std::make_shared<HarmonicRequest>();
  return addSingleResultCommand(
      app,
      {"harmonic", "harmonic model: the mean plus fitted sinusoids",
       "  quillane harmonic --harmonics 3 --tolerance 1e-6 --column realinv data/macrodata.csv",
       [request](CLI::App& parser) { addHarmonicOptions(parser, *request); },
       [request] {
         return "Harmonic model, " + std::to_string(request->harmonics) + " harmonic" +
                (request->harmonics == 1 ? "" : "s");
       },
       [request](const Series& series, MissingPolicy) { return computeHarmonic(series, *request); }});
}

}  // namespace quillane::cli
