#include "svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace quillane::cli {

namespace {

constexpr double width = 960, height = 540;
constexpr double left = 90, right = 220, top = 48, bottom = 64;
constexpr int maximumTicks = 40;  // a bound on the loops, whatever the values' magnitude
constexpr double plotWidth = width - left - right, plotHeight = height - top - bottom;

const char* const seriesColour = "#3a3a3a";
const char* const lineColours[] = {"#1f6fb4", "#c8372d", "#2b9a3f", "#8a55b8", "#b07a12"};
// One shade per band pair, the narrowest pair the darkest. The pairs share the centre and
// sigma, so they nest: inside a pair's band every wider pair shades too, and the legend swatch
// stacks the same layers so that it shows the colour the ring has on the chart.
const char* const bandShades[] = {"#d2691e", "#e8a040", "#f0c878"};
const char* const bandOpacity = "0.3";

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
  return out;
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

// A step of 1, 2 or 5 times a power of ten giving about `wanted` intervals over the span.
double niceStep(double span, int wanted) {
  const double raw = span / wanted;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double scaled = raw / power;
  return (scaled < 1.5 ? 1 : scaled < 3.5 ? 2 : scaled < 7.5 ? 5 : 10) * power;
}

std::string tickLabel(double value, double step) {
  char text[32];
  if (std::fabs(value) < step * 1e-9) value = 0;
  if (std::fabs(value) >= 1e7 || step < 1e-6) {
    std::snprintf(text, sizeof text, "%.4g", value);
  } else {
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
  }
  return text;
}

struct Axes {
  double xLow, xHigh, yLow, yHigh;
  double x(double index) const { return left + (index - xLow) / (xHigh - xLow) * plotWidth; }
  double y(double value) const { return top + (yHigh - value) / (yHigh - yLow) * plotHeight; }
};

// Calls `run` for every maximal stretch [begin, end) of indices where `defined` holds.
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

std::string linePath(const Axes& axes, const std::vector<double>& values) {
  std::string path;
  forEachRun(values.size(), [&](std::size_t i) { return std::isfinite(values[i]); },
             [&](std::size_t begin, std::size_t end) {
               for (std::size_t i = begin; i < end; ++i) {
                 path += (i == begin ? "M" : "L") + number(axes.x(static_cast<double>(i))) + "," +
                         number(axes.y(values[i])) + " ";
               }
               if (end - begin == 1) {  // a lone point: a short stroke so that it shows
                 path += "h0.01 ";
               }
             });
  return path;
}

std::string bandPath(const Axes& axes, const BandPair& pair) {
  std::string path;
  const auto defined = [&](std::size_t i) {
    return std::isfinite(pair.upper[i]) && std::isfinite(pair.lower[i]);
  };
  forEachRun(pair.upper.size(), defined, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      path += (i == begin ? "M" : "L") + number(axes.x(static_cast<double>(i))) + "," +
              number(axes.y(pair.upper[i])) + " ";
    }
    for (std::size_t i = end; i-- > begin;) {
      path += "L" + number(axes.x(static_cast<double>(i))) + "," + number(axes.y(pair.lower[i])) + " ";
    }
    path += "Z ";
  });
  return path;
}

Axes axesFor(const Analysis& analysis) {
  Range range;
  range.include(analysis.series.values);
  for (const ResultLine& line : analysis.lines) range.include(line.values);
  for (const BandPair& pair : analysis.bands) {
    range.include(pair.upper);
    range.include(pair.lower);
  }
  if (!(range.low <= range.high)) range = {-1, 1};
  if (range.low == range.high) {
    const double half = range.low == 0 ? 1 : std::fabs(range.low) * 0.05;
    range = {range.low - half, range.high + half};
  }
  const double pad = (range.high - range.low) * 0.04;
  const double count = static_cast<double>(analysis.series.values.size());
  return {count > 1 ? 0.0 : -0.5, count > 1 ? count - 1 : 0.5, range.low - pad, range.high + pad};
}

std::string axesMarkup(const Axes& axes, const Analysis& analysis) {
  std::string svg;
  svg += "<rect x=\"" + number(left) + "\" y=\"" + number(top) + "\" width=\"" +
         number(plotWidth) + "\" height=\"" + number(plotHeight) +
         "\" fill=\"#ffffff\" stroke=\"#888888\"/>\n";
  const double yStep = niceStep(axes.yHigh - axes.yLow, 6);
  for (int k = 0; k < maximumTicks; ++k) {
    const double v = (std::ceil(axes.yLow / yStep) + k) * yStep;
    if (!(v <= axes.yHigh)) break;
    const std::string y = number(axes.y(v));
    svg += "<line x1=\"" + number(left) + "\" y1=\"" + y + "\" x2=\"" + number(left + plotWidth) +
           "\" y2=\"" + y + "\" stroke=\"#e4e4e4\"/>\n";
    svg += "<line x1=\"" + number(left - 5) + "\" y1=\"" + y + "\" x2=\"" + number(left) +
           "\" y2=\"" + y + "\" stroke=\"#555555\"/>\n";
    svg += "<text x=\"" + number(left - 8) + "\" y=\"" + y +
           "\" text-anchor=\"end\" dominant-baseline=\"middle\">" + tickLabel(v, yStep) +
           "</text>\n";
  }
  const double xStep = std::max(1.0, niceStep(axes.xHigh - axes.xLow, 8));
  for (int k = 0; k < maximumTicks; ++k) {
    const double v = (std::ceil(axes.xLow / xStep) + k) * xStep;
    if (!(v <= axes.xHigh)) break;
    const std::string x = number(axes.x(v));
    const std::string base = number(top + plotHeight);
    svg += "<line x1=\"" + x + "\" y1=\"" + base + "\" x2=\"" + x + "\" y2=\"" +
           number(top + plotHeight + 5) + "\" stroke=\"#555555\"/>\n";
    svg += "<text x=\"" + x + "\" y=\"" + number(top + plotHeight + 20) +
           "\" text-anchor=\"middle\">" + tickLabel(v, xStep) + "</text>\n";
  }
  svg += "<text x=\"" + number(left + plotWidth / 2) + "\" y=\"" + number(height - 18) +
         "\" text-anchor=\"middle\">index</text>\n";
  svg += "<text transform=\"translate(22," + number(top + plotHeight / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">" + escaped(analysis.series.name) + "</text>\n";
  svg += "<text x=\"" + number(left) + "\" y=\"28\" font-size=\"16\" font-weight=\"bold\">" +
         escaped(analysis.title) + "</text>\n";
  return svg;
}

std::string legendEntry(int row, const std::string& swatch, const std::string& label) {
  const double y = top + 14 + row * 22;
  return swatch.empty() ? std::string()
                        : "<g transform=\"translate(" + number(width - right + 16) + "," +
                              number(y) + ")\">" + swatch + "<text x=\"30\" y=\"4\">" +
                              escaped(label) + "</text></g>\n";
}

}  // namespace

std::string renderChart(const Analysis& analysis) {
  const Axes axes = axesFor(analysis);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) + "\" height=\"" +
      number(height) + "\" viewBox=\"0 0 " + number(width) + " " + number(height) +
      "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"#f7f7f4\"/>\n";
  svg += axesMarkup(axes, analysis);
  svg += "<clipPath id=\"plot\"><rect x=\"" + number(left) + "\" y=\"" + number(top) +
         "\" width=\"" + number(plotWidth) + "\" height=\"" + number(plotHeight) + "\"/></clipPath>\n";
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
    svg += "<path d=\"" + bandPath(axes, *pair) + "\" fill=\"" + shadeOf(pair) +
           "\" fill-opacity=\"" + bandOpacity + "\" stroke=\"" + shadeOf(pair) +
           "\" stroke-opacity=\"0.8\"/>\n";
  }
  svg += "<path d=\"" + linePath(axes, analysis.series.values) + "\" fill=\"none\" stroke=\"" +
         seriesColour + "\" stroke-width=\"1.2\"/>\n";
  for (std::size_t l = 0; l < analysis.lines.size(); ++l) {
    svg += "<path d=\"" + linePath(axes, analysis.lines[l].values) + "\" fill=\"none\" stroke=\"" +
           lineColours[l % std::size(lineColours)] + "\" stroke-width=\"2\"/>\n";
  }
  svg += "</g>\n";

  int row = 0;
  const auto lineSwatch = [](const char* colour) {
    return std::string("<line x1=\"0\" y1=\"0\" x2=\"22\" y2=\"0\" stroke=\"") + colour +
           "\" stroke-width=\"2\"/>";
  };
  svg += legendEntry(row++, lineSwatch(seriesColour), analysis.series.name);
  for (std::size_t l = 0; l < analysis.lines.size(); ++l) {
    svg += legendEntry(row++, lineSwatch(lineColours[l % std::size(lineColours)]),
                       analysis.lines[l].name);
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
  svg += "</svg>\n";
  return svg;
}

}  // namespace quillane::cli
