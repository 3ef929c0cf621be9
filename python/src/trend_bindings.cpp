// The trend filter's bindings over the toolkit's C interface: a coefficient block from a period
// or a smoothing weight, and every trend function on a panel of K series of n values (a single
// series is a panel of one). The Python layer (quillane/_trend.py) forms the block once per call
// and hands over float64 arrays; here every extent is checked, fresh outputs are allocated, and
// the series are split over `workers` threads with the interpreter lock released.
#include "trend_bindings.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "quillane.h"
#include "quillane_toolkit.h"

#include "contract/missing_values.h"
#include "contract/smoothing_conventions.h"

#include "arguments.h"
#include "library_call.h"
#include "series_threads.h"
#include "streaming_copy.h"

namespace py = pybind11;

namespace quillane::python {
namespace {

using Block = py::array_t<double, py::array::c_style | py::array::forcecast>;
using Panel = py::array_t<double>;

const double* blockData(const Block& block) {
  if (block.ndim() != 1 || block.shape(0) != QUILLANE_HP_BLOCK_SIZE) {
    throw py::value_error("a coefficient block holds " + std::to_string(QUILLANE_HP_BLOCK_SIZE) +
                          " doubles");
  }
  return block.data();
}

// The panel's extents and element strides, checked against the library's 32-bit counts.
struct PanelShape {
  std::int32_t series;
  std::int32_t values;
  std::ptrdiff_t seriesStride;
  std::ptrdiff_t valueStride;
  bool single;  // a one-dimensional array: the results are one-dimensional too
};

// A one-dimensional array is a panel of one series.
PanelShape panelShape(const Panel& panel, std::optional<std::int64_t> window = std::nullopt) {
  if (panel.ndim() != 1 && panel.ndim() != 2) {
    throw py::value_error("x must be one- or two-dimensional");
  }
  const bool single = panel.ndim() == 1;
  const std::int64_t values = panel.shape(single ? 0 : 1);
  const std::int64_t series = single ? 1 : panel.shape(0);
  enforceSeries(values, window);
  if (series > INT32_MAX) {
    throw py::value_error("x has " + std::to_string(series) + " series; at most " +
                          std::to_string(INT32_MAX) + " are supported");
  }
  const auto element = static_cast<py::ssize_t>(sizeof(double));
  const py::ssize_t valueBytes = panel.strides(single ? 0 : 1);
  const py::ssize_t seriesBytes = single ? values * valueBytes : panel.strides(0);
  if (seriesBytes % element != 0 || valueBytes % element != 0) {
    throw py::value_error("x must be aligned to whole doubles");
  }
  return {static_cast<std::int32_t>(series), static_cast<std::int32_t>(values),
          seriesBytes / element, valueBytes / element, single};
}

// The per-series functions read each series as one contiguous run of values.
void requireContiguousSeries(const PanelShape& shape) {
  if (shape.valueStride != 1 || (shape.series > 1 && shape.seriesStride != shape.values)) {
    throw py::value_error("x must hold its series in C order");
  }
}

py::array_t<double> newPanel(const PanelShape& panel, bool seriesContiguous) {
  if (panel.single) {
    return py::array_t<double>(panel.values);
  }
  const std::vector<py::ssize_t> shape = {panel.series, panel.values};
  if (seriesContiguous) {
    return py::array_t<double, py::array::c_style>(shape);
  }
  return py::array_t<double, py::array::f_style>(shape);
}

// Runs `perSeries(k)` for every series k, `workers` threads at a time, without the lock;
// `workPerValue`: the operations per value, which decide how many threads are worth starting.
template <class PerSeries>
void eachSeries(const PanelShape& shape, int workers, PerSeries&& perSeries,
                std::int64_t workPerValue = 1) {
  int status = QUILLANE_OK;
  {
    py::gil_scoped_release released;
    status = forEachSeriesRange(shape.series, shape.values * workPerValue, workers, 1,
                                [&](std::int64_t begin, std::int64_t end) {
      for (std::int64_t k = begin; k < end; ++k) {
        const int result = perSeries(k);
        if (result != QUILLANE_OK) {
          return result;
        }
      }
      return static_cast<int>(QUILLANE_OK);
    });
  }
  raiseForToolkitStatus(status);
}

// A panel whose series are runs of values, too large to stay in cache (2^19 values or more),
// is solved one lane group per call when a group's runs (lanes x n doubles) fit in a core's
// private cache. The kernel gathers a band of values
// as one cache line from each of its lanes' runs: that many streams at once, which the hardware
// prefetchers do not keep ahead of, so that each group came from memory at the latency of a
// miss. Here each group's runs are fetched ahead, line after line, while the group before it
// goes out; the kernel writes a group's trend into a staging block in cache, copied to the
// result with non-temporal stores (the fresh result's lines are never read for ownership).
// Each call repeats the factorisation's sweep, which runs beside the first group's lanes and
// costs next to nothing. Every trend value comes from the same values by the same operations
// as in one call over the panel, so the bits are the same. A smaller panel is better served by
// one call per thread: it comes from cache anyway, and a thread's staging block would be one
// more allocation per call (on glibc's default heap, a mapping faulted in afresh).
constexpr std::int64_t panelFromMemoryValues = std::int64_t{1} << 19;
constexpr std::int64_t groupInCacheDoubles = std::int64_t{1} << 18;
// One thread's share of a panel of runs (value stride 1) into the fresh C-order result
// `trend`: the groups it claims, one call each, with its own workspace and staging block,
// obtained before it writes anything. The next group is claimed, and fetched, while the
// current one goes out.
int trendOfClaimedGroups(const double* coefficients, std::int32_t n, const double* series,
                         std::ptrdiff_t seriesStride, double* trend, std::int64_t lanes,
                         SeriesGroups& groups) {
  std::int64_t workspaceDoubles = 0;
  int status = quillane_workspace_size(QUILLANE_WORKSPACE_HP_TREND_MANY, n, &workspaceDoubles);
  if (status != QUILLANE_OK) return status;
  std::unique_ptr<double[]> storage(
      new (std::nothrow) double[static_cast<std::size_t>(workspaceDoubles + lanes * n)]);
  if (!storage) return QUILLANE_ERROR_NO_MEMORY;
  double* workspace = storage.get();
  double* staging = workspace + workspaceDoubles;
  std::int64_t begin = 0, end = 0;
  bool claimed = groups.claim(begin, end);
  for (std::int64_t k = begin; claimed && k < end; ++k) fetchAhead(series + k * seriesStride, n);
  while (claimed) {
    const auto count = static_cast<std::int32_t>(end - begin);
    status = quillane_workspace_hp_trend_many(coefficients, n, count, series + begin * seriesStride,
                                              seriesStride, 1, staging, n, 1, workspace,
                                              workspaceDoubles);
    if (status != QUILLANE_OK) break;
    std::int64_t nextBegin = 0, nextEnd = 0;
    claimed = groups.claim(nextBegin, nextEnd);
    for (std::int64_t k = begin; k < end; ++k) {
      const std::int64_t ahead = nextBegin + (k - begin);
      streamRun(trend + k * n, staging + (k - begin) * n, n,
                claimed && ahead < nextEnd ? series + ahead * seriesStride : nullptr);
    }
    begin = nextBegin;
    end = nextEnd;
  }
  streamedOut();
  return status;
}

py::array_t<double> hpBlock(std::optional<std::int64_t> period, std::optional<double> lambda) {
  if (period.has_value() == lambda.has_value()) {
    throw py::type_error("give exactly one of period and lamb");
  }
  py::array_t<double> block(QUILLANE_HP_BLOCK_SIZE);
  double* slots = block.mutable_data();
  for (int i = 0; i < QUILLANE_HP_BLOCK_SIZE; ++i) {
    slots[i] = 0.0;
  }
  if (period) {
    enforcePeriod(*period);
    raiseForToolkitStatus(quillane_hp_block_from_period(static_cast<std::int32_t>(*period), slots));
  } else {
    enforceWeight(*lambda);
    raiseForToolkitStatus(quillane_hp_block_from_lambda(*lambda, slots));
  }
  return block;
}

// Series k of the result is bit for bit HPFDLLnoLambda of series k. The result keeps the
// panel's layout (series contiguous, or samples contiguous), so neither side is transposed.
py::array_t<double> hpTrendMany(const Block& block, const Panel& panel, std::int64_t workers) {
  const double* coefficients = blockData(block);
  const PanelShape shape = panelShape(panel);
  const int threads = checkedWorkers(workers);
  const bool seriesContiguous = shape.valueStride == 1;
  py::array_t<double> trend = newPanel(shape, seriesContiguous);
  const std::ptrdiff_t trendSeriesStride = seriesContiguous ? shape.values : 1;
  const std::ptrdiff_t trendValueStride = seriesContiguous ? 1 : shape.series;
  const double* in = panel.data();
  double* out = trend.mutable_data();
  if (shape.series == 1 && shape.valueStride == 1) {
    // One contiguous series: the one-window routine gives the same bits without the lane
    // group's working storage and padding.
    callLibrary([&] { HPFDLLnoLambda(0, shape.values, 0, coefficients, in, out); });
    return trend;
  }
  const std::int64_t lanes = laneGroup();
  const bool byGroups = seriesContiguous && lanes * shape.values <= groupInCacheDoubles &&
                        std::int64_t{shape.series} * shape.values >= panelFromMemoryValues;
  int status = QUILLANE_OK;
  {
    py::gil_scoped_release released;
    if (byGroups) {
      status = forEachClaimedGroup(shape.series, shape.values, threads, lanes,
                                   [&](SeriesGroups& groups) {
        return trendOfClaimedGroups(coefficients, shape.values, in, shape.seriesStride, out,
                                    lanes, groups);
      });
    } else {
      status = forEachSeriesRange(shape.series, shape.values, threads, lanes,
                                  [&](std::int64_t begin, std::int64_t end) {
        return quillane_hp_trend_many(coefficients, shape.values,
                                      static_cast<std::int32_t>(end - begin),
                                      in + begin * shape.seriesStride, shape.seriesStride,
                                      shape.valueStride, out + begin * trendSeriesStride,
                                      trendSeriesStride, trendValueStride);
      });
    }
  }
  raiseForToolkitStatus(status);
  return trend;
}

// A weighted function of the toolkit, `weighted(block, n, series, weights, trend)`, on every
// series with its own row of weights. Weight 0 marks a missing value, which the library never
// reads.
template <class Weighted>
py::array_t<double> weightedPerSeries(const Block& block, const Panel& panel,
                                      const Panel& weights, std::int64_t workers,
                                      Weighted weighted) {
  const double* coefficients = blockData(block);
  const PanelShape shape = panelShape(panel);
  requireContiguousSeries(shape);
  const PanelShape weightShape = panelShape(weights);
  requireContiguousSeries(weightShape);
  if (weightShape.series != shape.series || weightShape.values != shape.values ||
      weightShape.single != shape.single) {
    throw py::value_error("weights must have the shape of x");
  }
  py::array_t<double> trend = newPanel(shape, true);
  const double* in = panel.data();
  const double* w = weights.data();
  double* out = trend.mutable_data();
  const std::ptrdiff_t n = shape.values;
  eachSeries(shape, checkedWorkers(workers), [&](std::int64_t k) {
    return weighted(coefficients, shape.values, in + k * n, w + k * n, out + k * n);
  });
  return trend;
}

py::array_t<double> hpTrendWeighted(const Block& block, const Panel& panel, const Panel& weights,
                                    std::int64_t workers) {
  return weightedPerSeries(block, panel, weights, workers, quillane_hp_trend_weighted);
}

// Value i: the last value of the weighted trend of the prefix 0 .. i (NaN where the prefix
// does not determine it).
py::array_t<double> hpTrendOneSidedWeighted(const Block& block, const Panel& panel,
                                            const Panel& weights, std::int64_t workers) {
  return weightedPerSeries(block, panel, weights, workers, quillane_hp_trend_one_sided_weighted);
}

py::array_t<double> hpTrendOneSided(const Block& block, const Panel& panel,
                                    std::int64_t workers) {
  const double* coefficients = blockData(block);
  const PanelShape shape = panelShape(panel);
  requireContiguousSeries(shape);
  py::array_t<double> trend = newPanel(shape, true);
  const double* in = panel.data();
  double* out = trend.mutable_data();
  const std::ptrdiff_t n = shape.values;
  eachSeries(shape, checkedWorkers(workers), [&](std::int64_t k) {
    return quillane_hp_trend_one_sided(coefficients, shape.values, in + k * n, out + k * n);
  });
  return trend;
}

// `rolling`: quillane_hp_trend_rolling, or its _omit form for series whose NaN are missing.
template <class Rolling>
py::array_t<double> rollingPerSeries(const Block& block, const Panel& panel, std::int64_t window,
                                     std::int64_t workers, Rolling rolling) {
  const double* coefficients = blockData(block);
  const PanelShape shape = panelShape(panel, window);
  requireContiguousSeries(shape);
  const auto width = static_cast<std::int32_t>(window);
  py::array_t<double> last = newPanel(shape, true);
  const double* in = panel.data();
  double* out = last.mutable_data();
  const std::ptrdiff_t n = shape.values;
  eachSeries(shape, checkedWorkers(workers), [&](std::int64_t k) {
    return rolling(coefficients, shape.values, width, in + k * n, out + k * n);
  }, width);
  return last;
}

py::array_t<double> hpTrendRolling(const Block& block, const Panel& panel, std::int64_t window,
                                   std::int64_t workers) {
  return rollingPerSeries(block, panel, window, workers, quillane_hp_trend_rolling);
}

// Missing values are NaN: each window that holds one is solved over its own span.
py::array_t<double> hpTrendRollingOmit(const Block& block, const Panel& panel,
                                       std::int64_t window, std::int64_t workers) {
  return rollingPerSeries(block, panel, window, workers, quillane_hp_trend_rolling_omit);
}

// Row i is the trend of x[i : i + window]; `windows`: quillane_hp_trend_windows or its _omit
// form.
template <class Windows>
py::array_t<double> windowsOf(const Block& block, const Series& x, std::int64_t window,
                              Windows perWindow) {
  const double* coefficients = blockData(block);
  const std::int64_t length = lengthOf("x", x);
  enforceSeries(length, window);
  const auto n = static_cast<std::int32_t>(length);
  const auto width = static_cast<std::int32_t>(window);
  const std::int32_t windows = n - width + 1;
  py::array_t<double> trends({static_cast<py::ssize_t>(windows), static_cast<py::ssize_t>(width)});
  const double* series = x.data();
  double* out = trends.mutable_data();
  int status = QUILLANE_OK;
  {
    py::gil_scoped_release released;
    status = perWindow(coefficients, n, width, series, out, width);
  }
  raiseForToolkitStatus(status);
  return trends;
}

py::array_t<double> hpTrendWindows(const Block& block, const Series& x, std::int64_t window) {
  return windowsOf(block, x, window, quillane_hp_trend_windows);
}

py::array_t<double> hpTrendWindowsOmit(const Block& block, const Series& x, std::int64_t window) {
  return windowsOf(block, x, window, quillane_hp_trend_windows_omit);
}

using Flags = py::array_t<std::uint8_t, py::array::c_style | py::array::forcecast>;

// The shared rules for values left out: the first series of the panel (rows of `missing`)
// whose trend cannot be formed, as (series, values present, "too_few" or "cannot_bridge"),
// or None. With a window (rolling and windowed trends) only lambda 0 with a gap inside a
// window is refused; a window with too few values present has a NaN trend.
py::object omissionRefusal(double lambda, const Flags& missing,
                           std::optional<std::int64_t> window) {
  if (missing.ndim() != 2) throw py::value_error("missing must be two-dimensional");
  const auto count = static_cast<std::size_t>(missing.shape(1));
  for (py::ssize_t k = 0; k < missing.shape(0); ++k) {
    const std::uint8_t* flags = missing.data() + static_cast<std::size_t>(k) * count;
    const contract::PresentSpan span = contract::presentSpanOf(flags, count);
    if (window) {
      if (lambda == 0.0 &&
          contract::firstGapInsideAWindow(flags, count, static_cast<std::size_t>(*window))) {
        return py::make_tuple(k, span.present, "cannot_bridge");
      }
      continue;
    }
    if (const auto refusal = contract::refusalOfOmission(lambda, span)) {
      return py::make_tuple(k, span.present,
                            *refusal == contract::OmissionRefusal::tooFewPresent
                                ? "too_few"
                                : "cannot_bridge");
    }
  }
  return py::none();
}

// The trend (or one-sided trend) of every series with the values flagged in `missing` left
// out: the shared omittedTrend, NaN outside each series' span.
py::array_t<double> hpTrendOmit(const Block& block, const Panel& panel, const Flags& missing,
                                bool oneSided, std::int64_t workers) {
  const double* coefficients = blockData(block);
  const PanelShape shape = panelShape(panel);
  requireContiguousSeries(shape);
  if (missing.size() != static_cast<py::ssize_t>(shape.series) * shape.values) {
    throw py::value_error("missing must have the shape of x");
  }
  py::array_t<double> trend = newPanel(shape, true);
  const double* in = panel.data();
  const std::uint8_t* flags = missing.data();
  double* out = trend.mutable_data();
  const std::ptrdiff_t n = shape.values;
  eachSeries(shape, checkedWorkers(workers), [&](std::int64_t k) {
    return contract::omittedTrend(coefficients, shape.values, in + k * n, flags + k * n,
                                  oneSided, out + k * n);
  });
  return trend;
}

double lambdaOfPeriod(double period) {
  const double lambda = contract::lambdaOfPeriod(period);
  if (std::isnan(lambda)) {
    throw py::value_error("period must be a finite number, 2 or more, got " +
                          std::string(py::str(py::float_(period))));
  }
  return lambda;
}

double periodOfLambda(double lambda) {
  const std::optional<double> period = contract::periodOfLambda(lambda);
  if (!period) {
    throw py::value_error("lamb must be a finite number, 0.0625 or more (the lambda of period "
                          "2), got " + std::string(py::str(py::float_(lambda))));
  }
  return *period;
}

double ravnUhligLambda(double perYear, double power) {
  if (const auto refusal = contract::refusalOfPerYear(perYear, power)) {
    throw py::value_error(*refusal);
  }
  return contract::ravnUhligLambda(perYear, power);
}

}  // namespace

void defineTrendBindings(py::module_& module) {
  using py::arg;
  module.def("hp_block", &hpBlock, arg("period"), arg("lamb"));
  module.def("trend_warnings", &trendWarningTexts, arg("period"), arg("lamb"));
  module.def("hp_trend_many", &hpTrendMany, arg("block"), arg("panel"), arg("workers"));
  module.def("hp_trend_weighted", &hpTrendWeighted, arg("block"), arg("panel"), arg("weights"),
             arg("workers"));
  module.def("hp_trend_one_sided", &hpTrendOneSided, arg("block"), arg("panel"), arg("workers"));
  module.def("hp_trend_one_sided_weighted", &hpTrendOneSidedWeighted, arg("block"),
             arg("panel"), arg("weights"), arg("workers"));
  module.def("hp_trend_rolling", &hpTrendRolling, arg("block"), arg("panel"), arg("window"),
             arg("workers"));
  module.def("hp_trend_windows", &hpTrendWindows, arg("block"), arg("x"), arg("window"));
  module.def("omission_refusal", &omissionRefusal, arg("lamb"), arg("missing"),
             arg("window") = py::none());
  module.def("hp_trend_rolling_omit", &hpTrendRollingOmit, arg("block"), arg("panel"),
             arg("window"), arg("workers"));
  module.def("hp_trend_windows_omit", &hpTrendWindowsOmit, arg("block"), arg("x"),
             arg("window"));
  module.def("hp_trend_omit", &hpTrendOmit, arg("block"), arg("panel"), arg("missing"),
             arg("one_sided"), arg("workers"));
  module.def("lambda_of_period", &lambdaOfPeriod, arg("period"));
  module.def("period_of_lambda", &periodOfLambda, arg("lamb"));
  module.def("ravn_uhlig_lambda", &ravnUhligLambda, arg("per_year"), arg("power"));
}

}  // namespace quillane::python
