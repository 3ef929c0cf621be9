// An analysis as a standalone SVG chart: the series and every result line over the index,
// the band pairs as shaded areas, axes with ticks and labels, and a legend.
#ifndef QUILLANE_CLI_SVG_CHART_H
#define QUILLANE_CLI_SVG_CHART_H

#include <string>

#include "analysis.h"

namespace quillane::cli {

// The complete SVG document. Non-finite values leave gaps in lines and bands.
std::string renderChart(const Analysis& analysis);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_SVG_CHART_H
