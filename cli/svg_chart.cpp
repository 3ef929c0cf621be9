#include "svg_chart.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>

#include "display_text.h"

namespace quillane::cli {

namespace {

constexpr double width = 960;
constexpr double left = 90, right = 220, top = 48, bottom = 64;
constexpr double plotWidth = width - left - right;
constexpr double singleHeight = 540;                  // a chart of one panel
constexpr double mainPanelHeight = singleHeight - top - bottom;
constexpr double cycleGap = 44, cyclePanelHeight = 170;  // the trend chart's second panel
constexpr int maximumTicks = 40;  // a bound on the loops, whatever the values' magnitude

const char* const seriesColour = "#3a3a3a";
const char* const cycleColour = "#6b4fa0";
const char* const lineColours[] = {"#1f6fb4", "#c8372d", "#2b9a3f", "#8a55b8", "#b07a12"};
// One shade per band pair, the narrowest pair the darkest. The pairs share the centre and
// sigma, so they nest: inside a pair's band every wider pair shades too, and the legend swatch
// stacks the same layers so that it shows the colour the ring has on the chart.
const char* const bandShades[] = {"#d2691e", "#e8a040", "#f0c878"};
const char* const bandOpacity = "0.3";

// A coordinate as SVG takes it. Callers pass finite values only; a non-finite one (which
// would make the document invalid) is written as 0 rather than as "nan".
std::string number(double value) {
  if (!std::isfinite(value)) value = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

struct Range {
  double low = INFINITY, high = -INFINITY;
  void include(const std::vector<double>& values) {
    for (double v : values) {
      if (std::isfinite(v)) {
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
  }
};

// A step of 1, 2 or 5 times a power of ten giving about `wanted` intervals over a span of
// twice `halfSpan` (halves, so that a span beyond the largest double stays finite).
double niceStep(double halfSpan, int wanted) {
  const double raw = halfSpan / wanted * 2;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double scaled = raw / power;
  return (scaled < 1.5 ? 1 : scaled < 3.5 ? 2 : scaled < 7.5 ? 5 : 10) * power;
}

// Axis ends from a value range: a constant series (or one that varies by rounding errors
// only) gets a band of 5 % of its value around it (1 around 0), and 4 % padding either side;
// everything stays within the finite doubles.
void settleRange(Range& range) {
  if (!(range.low <= range.high)) range = {-1, 1};
  // A spread of a few rounding errors (a trend of a constant series) is drawn as constant.
  const double magnitude = std::max(std::fabs(range.low), std::fabs(range.high));
  if (range.high * 0.5 - range.low * 0.5 <= magnitude * 0.5e-12) {
    const double middle = range.low * 0.5 + range.high * 0.5;
    double half = std::fabs(middle) * 0.05;
    if (half < 1e-300) half = 1;
    range = {std::max(middle - half, -DBL_MAX), std::min(middle + half, DBL_MAX)};
  }
  const double pad = (range.high * 0.5 - range.low * 0.5) * 0.08;
  range = {std::max(range.low - pad, -DBL_MAX), std::min(range.high + pad, DBL_MAX)};
}

struct Panel {
  double top, height;
  double yLow, yHigh;
  double y(double value) const {
    return top + (yHigh * 0.5 - value * 0.5) / (yHigh * 0.5 - yLow * 0.5) * height;
  }
};

struct Frame {
  double xLow, xHigh;
  double x(double row) const { return left + (row - xLow) / (xHigh - xLow) * plotWidth; }
};

// Labels for ticks at `values`: fixed decimals from the step where that reads well, else
// enough significant digits that neighbouring labels differ.
std::vector<std::string> tickLabels(const std::vector<double>& values, double step) {
  std::vector<std::string> labels;
  const auto distinct = [&labels] {
    for (std::size_t i = 1; i < labels.size(); ++i) {
      if (labels[i] == labels[i - 1]) return false;
    }
    return true;
  };
  char text[40];
  double largest = 0;
  for (double v : values) largest = std::max(largest, std::fabs(v));
  if (largest < 1e7 && step >= 1e-6) {
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    for (double v : values) {
      std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(v) < step * 1e-9 ? 0.0 : v);
      labels.push_back(text);
    }
    if (distinct()) return labels;
  }
  for (int digits = 4; digits <= 17; ++digits) {
    labels.clear();
    for (double v : values) {
      std::snprintf(text, sizeof text, "%.*g", digits, std::fabs(v) < step * 1e-9 ? 0.0 : v);
      labels.push_back(text);
    }
    if (distinct()) break;
  }
  return labels;
}

// Tick values from low to high at a nice step, each distinct from the one before (a step
// below the spacing of the doubles there would repeat values).
std::vector<double> tickValues(double low, double high, double step) {
  std::vector<double> values;
  const double start = std::ceil(low / step);
  for (int k = 0; k < maximumTicks; ++k) {
    const double v = (start + k) * step;
    if (!(v <= high)) break;
    if (v < low || (!values.empty() && v <= values.back())) continue;
    values.push_back(v);
  }
  return values;
}

std::string valueTicks(const Panel& panel) {
  std::string svg;
  const double step = niceStep(panel.yHigh * 0.5 - panel.yLow * 0.5, panel.height > 300 ? 6 : 3);
  const std::vector<double> values = tickValues(panel.yLow, panel.yHigh, step);
  const std::vector<std::string> labels = tickLabels(values, step);
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0 && labels[k] == labels[k - 1]) continue;
    const std::string y = number(panel.y(values[k]));
    svg += "<line x1=\"" + number(left) + "\" y1=\"" + y + "\" x2=\"" + number(left + plotWidth) +
           "\" y2=\"" + y + "\" stroke=\"#e4e4e4\"/>\n";
    svg += "<line x1=\"" + number(left - 5) + "\" y1=\"" + y + "\" x2=\"" + number(left) +
           "\" y2=\"" + y + "\" stroke=\"#555555\"/>\n";
    svg += "<text x=\"" + number(left - 8) + "\" y=\"" + y +
           "\" text-anchor=\"end\" dominant-baseline=\"middle\">" + escapedForXml(labels[k]) +
           "</text>\n";
  }
  return svg;
}

std::string shortened(std::string_view text, std::size_t longest) {
  std::string shown(text.substr(0, longest));
  if (text.size() > longest) shown += "…";
  return shown;
}

// How many row ticks to ask for: 8, or fewer when the index's labels are so wide (dates as
// 19580329, say) that 8 would overlap. A label is taken at about 7.5 px a character of the
// 12 px face plus a gap, and the count is divided by 1.5 because the nice step may come out
// up to that much finer than asked. Labels are sampled at both ends and the middle: an index
// column holds labels of one form.
int rowTicksThatFit(const Frame& frame, const IndexColumn& index) {
  constexpr int wanted = 8;
  if (index.name.empty() || index.size() == 0) return wanted;
  std::size_t widest = 1;
  for (double row : {frame.xLow, frame.xLow * 0.5 + frame.xHigh * 0.5, frame.xHigh}) {
    const double last = static_cast<double>(index.size() - 1);
    const auto at = static_cast<std::size_t>(std::clamp(row, 0.0, last));
    std::size_t characters = 0;
    for (unsigned char byte : shortened(index.at(at), 14)) characters += (byte & 0xC0) != 0x80;
    widest = std::max(widest, characters);
  }
  const double labelWidth = static_cast<double>(widest) * 7.5 + 16.0;
  return std::clamp(static_cast<int>(plotWidth / labelWidth / 1.5), 2, wanted);
}

std::string rowTicks(const Frame& frame, const Panel& panel, const IndexColumn& index) {
  std::string svg;
  const double step =
      std::max(1.0, niceStep((frame.xHigh - frame.xLow) * 0.5, rowTicksThatFit(frame, index)));
  const std::vector<double> rows = tickValues(frame.xLow, frame.xHigh, step);
  std::vector<std::string> labels;
  if (index.name.empty()) {
    labels = tickLabels(rows, step);
  } else {
    for (double row : rows) labels.push_back(shortened(index.at(static_cast<std::size_t>(row)), 14));
  }
  const std::string base = number(panel.top + panel.height);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::string x = number(frame.x(rows[k]));
    svg += "<line x1=\"" + x + "\" y1=\"" + base + "\" x2=\"" + x + "\" y2=\"" +
           number(panel.top + panel.height + 5) + "\" stroke=\"#555555\"/>\n";
    svg += "<text x=\"" + x + "\" y=\"" + number(panel.top + panel.height + 20) +
           "\" text-anchor=\"middle\">" + escapedForXml(labels[k]) + "</text>\n";
  }
  return svg;
}

// Calls `run` for every maximal stretch [begin, end) of rows where `defined` holds.
void forEachRun(std::size_t count, const std::function<bool(std::size_t)>& defined,
                const std::function<void(std::size_t, std::size_t)>& run) {
  std::size_t i = 0;
  while (i < count) {
    while (i < count && !defined(i)) ++i;
    const std::size_t begin = i;
    while (i < count && defined(i)) ++i;
    if (i > begin) run(begin, i);
  }
}

// The rows of [begin, end) that are drawn: all of them when they fit twice into the pixel
// columns, else per pixel column the first, lowest, highest and last, in row order, which
// traces the same outline.
std::vector<std::size_t> drawnRows(const Frame& frame, const std::vector<double>& values,
                                   std::size_t begin, std::size_t end) {
  std::vector<std::size_t> rows;
  if (end - begin <= static_cast<std::size_t>(2 * plotWidth)) {
    for (std::size_t i = begin; i < end; ++i) rows.push_back(i);
    return rows;
  }
  std::size_t bucketFirst = begin, lowest = begin, highest = begin;
  long column = static_cast<long>(std::floor(frame.x(static_cast<double>(begin))));
  const auto flush = [&](std::size_t last) {
    std::size_t picked[] = {bucketFirst, lowest, highest, last};
    std::sort(std::begin(picked), std::end(picked));
    for (std::size_t row : picked) {
      if (rows.empty() || rows.back() != row) rows.push_back(row);
    }
  };
  for (std::size_t i = begin + 1; i < end; ++i) {
    const long at = static_cast<long>(std::floor(frame.x(static_cast<double>(i))));
    if (at != column) {
      flush(i - 1);
      column = at;
      bucketFirst = lowest = highest = i;
      continue;
    }
    if (values[i] < values[lowest]) lowest = i;
    if (values[i] > values[highest]) highest = i;
  }
  flush(end - 1);
  return rows;
}

std::string linePath(const Frame& frame, const Panel& panel, const std::vector<double>& values) {
  std::string path;
  forEachRun(values.size(), [&](std::size_t i) { return std::isfinite(values[i]); },
             [&](std::size_t begin, std::size_t end) {
               const std::vector<std::size_t> rows = drawnRows(frame, values, begin, end);
               for (std::size_t k = 0; k < rows.size(); ++k) {
                 path += (k == 0 ? "M" : "L") + number(frame.x(static_cast<double>(rows[k]))) + "," +
                         number(panel.y(values[rows[k]])) + " ";
               }
               if (end - begin == 1) path += "h0.01 ";  // a lone point: a short stroke that shows
             });
  return path;
}

std::string bandPath(const Frame& frame, const Panel& panel, const BandPair& pair) {
  std::string path;
  const auto defined = [&](std::size_t i) {
    return std::isfinite(pair.upper[i]) && std::isfinite(pair.lower[i]);
  };
  forEachRun(pair.upper.size(), defined, [&](std::size_t begin, std::size_t end) {
    const std::vector<std::size_t> upper = drawnRows(frame, pair.upper, begin, end);
    const std::vector<std::size_t> lower = drawnRows(frame, pair.lower, begin, end);
    for (std::size_t k = 0; k < upper.size(); ++k) {
      path += (k == 0 ? "M" : "L") + number(frame.x(static_cast<double>(upper[k]))) + "," +
              number(panel.y(pair.upper[upper[k]])) + " ";
    }
    for (std::size_t k = lower.size(); k-- > 0;) {
      path += "L" + number(frame.x(static_cast<double>(lower[k]))) + "," +
              number(panel.y(pair.lower[lower[k]])) + " ";
    }
    path += "Z ";
  });
  return path;
}

std::string legendEntry(int row, const std::string& swatch, const std::string& label) {
  const double y = top + 14 + row * 22;
  return "<g transform=\"translate(" + number(width - right + 16) + "," + number(y) + ")\">" +
         swatch + "<text x=\"30\" y=\"4\">" + escapedForXml(label) + "</text></g>\n";
}

constexpr const char* forecastDashes = "stroke-dasharray=\"7 4\"";

std::string lineSwatch(const char* colour) {
  return std::string("<line x1=\"0\" y1=\"0\" x2=\"22\" y2=\"0\" stroke=\"") + colour +
         "\" stroke-width=\"2\"/>";
}

std::string panelFrame(const Panel& panel, const std::string& clipId) {
  return "<rect x=\"" + number(left) + "\" y=\"" + number(panel.top) + "\" width=\"" +
         number(plotWidth) + "\" height=\"" + number(panel.height) +
         "\" fill=\"#ffffff\" stroke=\"#888888\"/>\n" + "<clipPath id=\"" + clipId +
         "\"><rect x=\"" + number(left) + "\" y=\"" + number(panel.top) + "\" width=\"" +
         number(plotWidth) + "\" height=\"" + number(panel.height) + "\"/></clipPath>\n";
}

std::string verticalTitle(const Panel& panel, const std::string& text) {
  return "<text transform=\"translate(22," + number(panel.top + panel.height / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">" + escapedForXml(text) + "</text>\n";
}

// What of a line cannot be drawn: infinite values, or no finite value at all.
void noteUndrawable(const std::string& name, const std::vector<double>& values,
                    std::vector<std::string>& warnings) {
  std::size_t infinite = 0, finite = 0;
  for (double v : values) {
    if (std::isinf(v)) ++infinite;
    if (std::isfinite(v)) ++finite;
  }
  if (infinite > 0) {
    warnings.push_back("the chart leaves out " + std::to_string(infinite) + " infinite value" +
                       (infinite == 1 ? "" : "s") + " of " + quotedName(name));
  }
  if (finite == 0 && !values.empty()) {
    warnings.push_back(quotedName(name) + " has no finite value: the chart does not show it");
  }
}

}  // namespace

std::string escapedForXml(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    char32_t point = 0;
    const std::size_t length = decodeUtf8(text, i, point);
    // U+FFFE and U+FFFF are well-formed but not XML characters. Anything else that is not
    // UTF-8 is one replacement character per offending byte.
    if (length == 0 || point == 0xFFFE || point == 0xFFFF) {
      appendUtf8(out, 0xFFFD);
      ++i;
      continue;
    }
    i += length;
    switch (point) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // A reordering character would turn the chart's own words around it; it is shown.
        if (reordersText(point)) {
          out += escapedCodePoint(point);
        } else if (point >= 0x20 || point == '\t') {
          appendUtf8(out, point);  // other controls are not XML
        }
    }
  }
  return out;
}

std::string renderChart(const Analysis& analysis, std::vector<std::string>& warnings) {
  const std::size_t count = analysis.series.values.size();
  const Frame frame{count > 1 ? 0.0 : -0.5, count > 1 ? static_cast<double>(count) - 1 : 0.5};

  Range range;
  range.include(analysis.series.values);
  for (const ResultLine& line : analysis.lines) range.include(line.values);
  for (const BandPair& pair : analysis.bands) {
    range.include(pair.upper);
    range.include(pair.lower);
  }
  settleRange(range);
  const Panel main{top, mainPanelHeight, range.low, range.high};

  noteUndrawable(analysis.series.name, analysis.series.values, warnings);
  for (const ResultLine& line : analysis.lines) noteUndrawable(line.name, line.values, warnings);

  // The cycle: the series minus the first line, where both are finite.
  const bool withCycle = analysis.cyclePanel && !analysis.lines.empty();
  std::vector<double> cycle;
  Panel cyclePanel{main.top + main.height + cycleGap, cyclePanelHeight, 0, 0};
  if (withCycle) {
    const std::vector<double>& trend = analysis.lines.front().values;
    for (std::size_t i = 0; i < count; ++i) {
      const double difference = analysis.series.values[i] - trend[i];
      cycle.push_back(std::isfinite(difference) ? difference : NAN);
    }
    Range cycleRange;
    cycleRange.include(cycle);
    cycleRange.include({0.0});
    settleRange(cycleRange);
    cyclePanel.yLow = cycleRange.low;
    cyclePanel.yHigh = cycleRange.high;
  }
  const Panel& lowest = withCycle ? cyclePanel : main;
  const double height = lowest.top + lowest.height + bottom;

  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) + "\" height=\"" +
      number(height) + "\" viewBox=\"0 0 " + number(width) + " " + number(height) +
      "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"#f7f7f4\"/>\n";
  svg += panelFrame(main, "plot");
  svg += valueTicks(main);
  svg += rowTicks(frame, lowest, analysis.index);
  svg += "<text x=\"" + number(left + plotWidth / 2) + "\" y=\"" + number(height - 18) +
         "\" text-anchor=\"middle\">" +
         escapedForXml(analysis.index.name.empty() ? "row" : analysis.index.name) + "</text>\n";
  svg += verticalTitle(main, analysis.series.name);
  svg += "<text x=\"" + number(left) + "\" y=\"28\" font-size=\"16\" font-weight=\"bold\">" +
         escapedForXml(analysis.title) + "</text>\n";

  svg += "<g clip-path=\"url(#plot)\">\n";
  // Widest pair first, so that the narrower ones shade on top of it.
  std::vector<const BandPair*> pairs;
  for (const BandPair& pair : analysis.bands) pairs.push_back(&pair);
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const BandPair* a, const BandPair* b) { return a->factor > b->factor; });
  // A pair's shade is set by the number of pairs narrower than it.
  const auto shadeOf = [&pairs](const BandPair* pair) {
    const auto narrower = pairs.end() - 1 - std::find(pairs.begin(), pairs.end(), pair);
    return bandShades[static_cast<std::size_t>(narrower) % std::size(bandShades)];
  };
  for (const BandPair* pair : pairs) {
    svg += "<path d=\"" + bandPath(frame, main, *pair) + "\" fill=\"" + shadeOf(pair) +
           "\" fill-opacity=\"" + bandOpacity + "\" stroke=\"" + shadeOf(pair) +
           "\" stroke-opacity=\"0.8\"/>\n";
  }
  svg += "<path d=\"" + linePath(frame, main, analysis.series.values) +
         "\" fill=\"none\" stroke=\"" + seriesColour + "\" stroke-width=\"1.2\"/>\n";
  for (std::size_t l = 0; l < analysis.lines.size(); ++l) {
    const ResultLine& line = analysis.lines[l];
    const char* colour = lineColours[l % std::size(lineColours)];
    if (line.forecastFrom >= line.values.size()) {
      svg += "<path d=\"" + linePath(frame, main, line.values) + "\" fill=\"none\" stroke=\"" +
             colour + "\" stroke-width=\"2\"/>\n";
      continue;
    }
    // The fitted rows solid; the forecast dashed, from the last fitted row on so that the
    // two meet.
    std::vector<double> fitted = line.values, ahead = line.values;
    for (std::size_t i = 0; i < line.values.size(); ++i) {
      if (i >= line.forecastFrom) fitted[i] = NAN;
      if (i + 1 < line.forecastFrom) ahead[i] = NAN;
    }
    svg += "<path d=\"" + linePath(frame, main, fitted) + "\" fill=\"none\" stroke=\"" + colour +
           "\" stroke-width=\"2\"/>\n";
    svg += "<path class=\"forecast\" d=\"" + linePath(frame, main, ahead) +
           "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\" " + forecastDashes +
           "/>\n";
  }
  svg += "</g>\n";

  if (withCycle) {
    svg += panelFrame(cyclePanel, "cycle-plot");
    svg += valueTicks(cyclePanel);
    svg += verticalTitle(cyclePanel, "cycle");
    svg += "<text x=\"" + number(left) + "\" y=\"" + number(cyclePanel.top - 8) + "\">" +
           escapedForXml("cycle: " + analysis.series.name + " minus " + analysis.lines.front().name) +
           "</text>\n";
    const std::string zero = number(cyclePanel.y(0));
    svg += "<g clip-path=\"url(#cycle-plot)\">\n<line x1=\"" + number(left) + "\" y1=\"" + zero +
           "\" x2=\"" + number(left + plotWidth) + "\" y2=\"" + zero +
           "\" stroke=\"#999999\" stroke-dasharray=\"4 3\"/>\n";
    svg += "<path class=\"cycle\" d=\"" + linePath(frame, cyclePanel, cycle) +
           "\" fill=\"none\" stroke=\"" + cycleColour + "\" stroke-width=\"1.2\"/>\n</g>\n";
  }

  int row = 0;
  svg += legendEntry(row++, lineSwatch(seriesColour), analysis.series.name);
  for (std::size_t l = 0; l < analysis.lines.size(); ++l) {
    const char* colour = lineColours[l % std::size(lineColours)];
    svg += legendEntry(row++, lineSwatch(colour), analysis.lines[l].name);
    if (analysis.lines[l].forecastFrom < analysis.lines[l].values.size()) {
      std::string dashed = lineSwatch(colour);
      dashed.insert(dashed.size() - 2, std::string(" ") + forecastDashes);
      svg += legendEntry(row++, dashed, analysis.lines[l].name + " forecast");
    }
  }
  for (const BandPair& pair : analysis.bands) {
    char factor[32];
    std::snprintf(factor, sizeof factor, "%g", pair.factor);
    const std::string box = "<rect x=\"0\" y=\"-7\" width=\"22\" height=\"14\" ";
    std::string swatch;
    for (const BandPair* layer : pairs) {
      if (layer == &pair) break;
      swatch += box + "fill=\"" + shadeOf(layer) + "\" fill-opacity=\"" + bandOpacity + "\"/>";
    }
    swatch += box + "fill=\"" + shadeOf(&pair) + "\" fill-opacity=\"" + bandOpacity +
              "\" stroke=\"" + shadeOf(&pair) + "\"/>";
    svg += legendEntry(row++, swatch,
                       pair.upperName + "/" + pair.lowerName + " (" + factor + " sigma)");
  }
  if (withCycle) svg += legendEntry(row++, lineSwatch(cycleColour), "cycle");
  svg += "</svg>\n";
  return svg;
}

}  // namespace quillane::cli
