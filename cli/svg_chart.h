// An analysis as a standalone SVG chart: the series and every result line over the rows, the
// band pairs as shaded areas, axes with ticks and labels (the index column's text on the
// horizontal axis when there is one), a legend, and for a trend a second panel with the
// cycle (the series minus the trend).
#ifndef QUILLANE_CLI_SVG_CHART_H
#define QUILLANE_CLI_SVG_CHART_H

#include <string>
#include <vector>

#include "analysis.h"

namespace quillane::cli {

// The complete SVG document, always well-formed: text is escaped and invalid UTF-8 replaced
// by U+FFFD, and no coordinate is ever non-finite. Missing and non-finite values leave gaps;
// what cannot be drawn (infinite values, a line with no finite value) is added to `warnings`.
// A long series is thinned to the first, lowest, highest and last value of each pixel column,
// which draws the same picture with a bounded number of points.
std::string renderChart(const Analysis& analysis, std::vector<std::string>& warnings);

// Text as XML character data or attribute value.
std::string escapedForXml(const std::string& text);

}  // namespace quillane::cli

#endif  // QUILLANE_CLI_SVG_CHART_H
