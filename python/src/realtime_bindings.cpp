// Rolling bands, the regression channel and the streaming states over the toolkit. The Python
// layer (quillane/_realtime.py) checks the arguments and hands over C-ordered float64 panels of
// K series of n values; here the extents are checked again, fresh outputs are allocated and the
// library runs with the interpreter lock released, the series split over `workers` threads.
#include "realtime_bindings.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "quillane_toolkit.h"

#include "library_call.h"
#include "series_threads.h"

namespace py = pybind11;

namespace quillane::python {
namespace {

using Panel = py::array_t<double, py::array::c_style | py::array::forcecast>;
using Block = py::array_t<double, py::array::c_style | py::array::forcecast>;

struct PanelExtent {
  std::int32_t series, values;
};

PanelExtent extentOf(const Panel& panel, const char* name) {
  if (panel.ndim() != 2) throw py::value_error(std::string(name) + " must be two-dimensional");
  if (panel.shape(0) > INT32_MAX || panel.shape(1) > INT32_MAX) {
    throw py::value_error(std::string(name) + " is too large for 32-bit counts");
  }
  return {static_cast<std::int32_t>(panel.shape(0)), static_cast<std::int32_t>(panel.shape(1))};
}

std::vector<double> checkedFactors(const std::vector<double>& factors) {
  if (factors.size() > 3) throw py::value_error("at most 3 factors");
  return factors;
}

py::array_t<double> panelLike(const PanelExtent& e) {
  return py::array_t<double>({py::ssize_t{e.series}, py::ssize_t{e.values}});
}

// One panel per band pair, NaN where a pair is not drawn (factor not above 0: the library
// never touches its block, and writes every value of the others).
py::array_t<double> bandBlocks(const PanelExtent& e, const std::vector<double>& factors) {
  const auto blocks = static_cast<py::ssize_t>(factors.size());
  py::array_t<double> out({blocks, py::ssize_t{e.series}, py::ssize_t{e.values}});
  const auto block = static_cast<std::size_t>(e.series) * static_cast<std::size_t>(e.values);
  for (std::size_t p = 0; p < factors.size(); ++p) {
    if (!(factors[p] > 0.0)) {
      std::fill_n(out.mutable_data() + p * block, block, std::numeric_limits<double>::quiet_NaN());
    }
  }
  return out;
}

// Runs call(begin, count, upper, lower) on ranges of the series, `workers` threads at a time
// (forEachSeriesRange: the same bits for any count), the calling thread's lock released:
// call computes series begin .. begin + count - 1 into the outputs at series begin, and its
// pair blocks into upper and lower. A call of every series writes the panel's pair blocks
// (pairs, K, n) in place; a call of fewer lays its blocks count n apart rather than K n, so a
// thread's range goes a few series at a time through pair blocks of its own (about a MiB, so
// they stay in cache), copied to their places. workPerValue: the operations per value (a
// window's width or a multiple), which decide how many threads are worth starting.
template <class RangeCall>
int forEachSeriesRangeOf(const PanelExtent& e, std::int64_t workPerValue, int workers,
                         py::ssize_t pairs, double* upper, double* lower, RangeCall&& call) {
  constexpr std::ptrdiff_t ownDoubles = std::ptrdiff_t{1} << 17;
  const std::ptrdiff_t n = std::max<std::ptrdiff_t>(e.values, 1);
  const std::ptrdiff_t panelBlock = std::ptrdiff_t{e.series} * e.values;
  const std::ptrdiff_t step =
      std::max<std::ptrdiff_t>(1, ownDoubles / (2 * std::max<py::ssize_t>(pairs, 1) * n));
  int status = QUILLANE_OK;
  callLibrary([&] {
    status = forEachSeriesRange(e.series, n * workPerValue, workers, 1,
                                [&](std::int64_t begin, std::int64_t end) -> int {
      if (end - begin == e.series || pairs == 0) {
        return call(begin, static_cast<std::int32_t>(end - begin), upper, lower);
      }
      // NaN once: the library never touches a disabled pair's block.
      const std::ptrdiff_t ownSize = 2 * pairs * step * n;
      const std::unique_ptr<double[]> own(new (std::nothrow) double[ownSize]);
      if (!own) return static_cast<int>(QUILLANE_ERROR_NO_MEMORY);
      std::fill_n(own.get(), ownSize, std::numeric_limits<double>::quiet_NaN());
      for (std::int64_t first = begin; first < end; first += step) {
        const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(step, end - first));
        const std::ptrdiff_t block = std::ptrdiff_t{count} * e.values;
        double* ownLower = own.get() + pairs * block;
        const int result = call(first, count, own.get(), ownLower);
        if (result != QUILLANE_OK) return result;
        for (py::ssize_t p = 0; p < pairs; ++p) {
          const std::ptrdiff_t at = p * panelBlock + first * e.values;
          std::copy_n(own.get() + p * block, block, upper + at);
          std::copy_n(ownLower + p * block, block, lower + at);
        }
      }
      return static_cast<int>(QUILLANE_OK);
    });
  });
  return status;
}

// (line, sigma, upper, lower): upper and lower of shape (pairs, K, n).
py::tuple rollingBands(const Panel& x, const std::optional<Panel>& centre, std::int64_t window,
                       const std::vector<double>& given, std::int64_t workers) {
  const PanelExtent e = extentOf(x, "x");
  if (centre && (extentOf(*centre, "centre").series != e.series ||
                 extentOf(*centre, "centre").values != e.values)) {
    throw py::value_error("centre must have the shape of x");
  }
  if (window < 1 || window > e.values) throw py::value_error("window out of range");
  const std::vector<double> factors = checkedFactors(given);
  const auto pairs = static_cast<py::ssize_t>(factors.size());
  py::array_t<double> line = panelLike(e), sigma = panelLike(e);
  py::array_t<double> upper = bandBlocks(e, factors), lower = bandBlocks(e, factors);
  const double* series = x.data();
  const double* line0 = centre ? centre->data() : nullptr;
  double *l = line.mutable_data(), *s = sigma.mutable_data(), *u = upper.mutable_data(),
         *lo = lower.mutable_data();
  const std::ptrdiff_t n = e.values;
  const int status = forEachSeriesRangeOf(
      e, window, checkedWorkers(workers), pairs, u, lo,
      [&](std::int64_t begin, std::int32_t count, double* upperAt, double* lowerAt) {
        const std::ptrdiff_t at = begin * n;
        return quillane_bands_rolling(e.values, count, static_cast<std::int32_t>(window),
                                      static_cast<std::int32_t>(pairs), factors.data(),
                                      series + at, line0 != nullptr ? line0 + at : nullptr,
                                      l + at, s + at, upperAt, lowerAt);
      });
  raiseForToolkitStatus(status);
  return py::make_tuple(line, sigma, upper, lower);
}

// (line, slope, sigma, upper, lower).
py::tuple regressionChannel(const Panel& x, std::int64_t window, std::int64_t degree,
                            const std::vector<double>& given, std::int64_t workers) {
  const PanelExtent e = extentOf(x, "x");
  if (degree < 0 || degree > 8 || window < degree + 1 || window > e.values) {
    throw py::value_error("window or degree out of range");
  }
  const std::vector<double> factors = checkedFactors(given);
  const auto pairs = static_cast<py::ssize_t>(factors.size());
  py::array_t<double> line = panelLike(e), slope = panelLike(e), sigma = panelLike(e);
  py::array_t<double> upper = bandBlocks(e, factors), lower = bandBlocks(e, factors);
  const double* series = x.data();
  double *l = line.mutable_data(), *sl = slope.mutable_data(), *s = sigma.mutable_data(),
         *u = upper.mutable_data(), *lo = lower.mutable_data();
  const std::ptrdiff_t n = e.values;
  const int status = forEachSeriesRangeOf(
      e, window * (degree + 2), checkedWorkers(workers), pairs, u, lo,
      [&](std::int64_t begin, std::int32_t count, double* upperAt, double* lowerAt) {
        const std::ptrdiff_t at = begin * n;
        return quillane_regression_channel(
            e.values, count, static_cast<std::int32_t>(window), static_cast<std::int32_t>(degree),
            static_cast<std::int32_t>(pairs), factors.data(), series + at, l + at, sl + at,
            s + at, upperAt, lowerAt);
      });
  raiseForToolkitStatus(status);
  return py::make_tuple(line, slope, sigma, upper, lower);
}

// One streaming state in memory of its own; the config's block lives beside it.
class Stream {
 public:
  Stream(int kind, std::int32_t window, std::int32_t degree, const std::vector<double>& factors,
         std::optional<Block> block)
      : kind_(kind), window_(window), degree_(degree), factors_(checkedFactors(factors)) {
    if (block) {
      if (block->ndim() != 1 || block->shape(0) != QUILLANE_HP_BLOCK_SIZE) {
        throw py::value_error("a coefficient block holds 7 doubles");
      }
      block_.assign(block->data(), block->data() + QUILLANE_HP_BLOCK_SIZE);
    }
    const quillane_stream_config s = config();
    std::size_t bytes = 0;
    if (quillane_stream_size(&s, &bytes) != QUILLANE_OK) {
      throw py::value_error("the stream's window, degree or factors are out of range");
    }
    memory_.resize((bytes + sizeof(double) - 1) / sizeof(double));
    raiseForToolkitStatus(quillane_stream_init(&s, memory_.data(), bytes));
  }

  py::tuple push(double value, double centre) {
    quillane_stream_point p;
    raiseForToolkitStatus(quillane_stream_push(memory_.data(), 1, &value, &centre, &p));
    return pointTuple(p);
  }

  // (count, line, slope, sigma, upper (pairs, m), lower (pairs, m)) for m values pushed.
  py::tuple pushMany(const py::array_t<double, py::array::c_style | py::array::forcecast>& values,
                     const std::optional<py::array_t<double, py::array::c_style |
                                                                 py::array::forcecast>>& centres) {
    if (values.ndim() != 1) throw py::value_error("values must be one-dimensional");
    const py::ssize_t m = values.shape(0);
    if (m > INT32_MAX) throw py::value_error("too many values for one call");
    if (centres && (centres->ndim() != 1 || centres->shape(0) != m)) {
      throw py::value_error("centres must be as long as values");
    }
    if (kind_ == QUILLANE_STREAM_BANDS && !centres) {
      throw py::value_error("these bands take a centre with every value");
    }
    std::vector<quillane_stream_point> points(static_cast<std::size_t>(m));
    const double* v = values.data();
    const double* c = centres ? centres->data() : nullptr;
    int status = QUILLANE_OK;
    callLibrary([&] {
      status = quillane_stream_push(memory_.data(), static_cast<std::int32_t>(m), v, c,
                                    points.data());
    });
    raiseForToolkitStatus(status);
    py::array_t<double> line(m), slope(m), sigma(m);
    const auto pairs = static_cast<py::ssize_t>(factors_.size());
    py::array_t<double> upper({pairs, m}), lower({pairs, m});
    for (py::ssize_t i = 0; i < m; ++i) {
      const quillane_stream_point& p = points[static_cast<std::size_t>(i)];
      line.mutable_at(i) = p.line;
      slope.mutable_at(i) = p.slope;
      sigma.mutable_at(i) = p.sigma;
      for (py::ssize_t q = 0; q < pairs; ++q) {
        upper.mutable_at(q, i) = p.upper[q];
        lower.mutable_at(q, i) = p.lower[q];
      }
    }
    quillane_stream_point newest;
    raiseForToolkitStatus(quillane_stream_newest(memory_.data(), &newest));
    return py::make_tuple(newest.count, line, slope, sigma, upper, lower);
  }

  py::tuple newest() const {
    quillane_stream_point p;
    raiseForToolkitStatus(quillane_stream_newest(memory_.data(), &p));
    return pointTuple(p);
  }

  py::bytes state() const {
    return py::bytes(reinterpret_cast<const char*>(memory_.data()),
                     memory_.size() * sizeof(double));
  }

  // A state saved by state() of a stream of the same config.
  void restore(const py::bytes& saved) {
    const std::string bytes = saved;
    if (bytes.size() != memory_.size() * sizeof(double)) {
      throw py::value_error("the saved state is not one of this stream");
    }
    std::vector<double> memory(memory_.size());
    std::memcpy(memory.data(), bytes.data(), bytes.size());
    quillane_stream_point p;
    if (quillane_stream_newest(memory.data(), &p) != QUILLANE_OK) {
      throw py::value_error("the saved state is not one of this stream");
    }
    memory_ = std::move(memory);
  }

  py::tuple arguments() const {
    return py::make_tuple(kind_, window_, degree_, factors_,
                          block_.empty() ? py::object(py::none())
                                         : py::object(py::array_t<double>(
                                               static_cast<py::ssize_t>(block_.size()),
                                               block_.data())));
  }

 private:
  quillane_stream_config config() const {
    quillane_stream_config s{kind_, window_, degree_, static_cast<std::int32_t>(factors_.size()),
                           {0.0, 0.0, 0.0}, block_.empty() ? nullptr : block_.data()};
    for (std::size_t p = 0; p < factors_.size(); ++p) s.factors[p] = factors_[p];
    return s;
  }

  py::tuple pointTuple(const quillane_stream_point& p) const {
    py::list upper, lower;
    for (std::size_t q = 0; q < factors_.size(); ++q) {
      upper.append(p.upper[q]);
      lower.append(p.lower[q]);
    }
    return py::make_tuple(p.count, p.line, p.slope, p.sigma, py::tuple(upper), py::tuple(lower));
  }

  int kind_;
  std::int32_t window_, degree_;
  std::vector<double> factors_;
  std::vector<double> block_;
  std::vector<double> memory_;  // doubles, so the state is aligned for them
};

}  // namespace

void defineRealtimeBindings(py::module_& module) {
  using py::arg;
  module.def("bands_rolling", &rollingBands, arg("x"), arg("centre"), arg("window"),
             arg("factors"), arg("workers"));
  module.def("regression_channel", &regressionChannel, arg("x"), arg("window"), arg("degree"),
             arg("factors"), arg("workers"));
  py::class_<Stream>(module, "Stream")
      .def(py::init<int, std::int32_t, std::int32_t, const std::vector<double>&,
                    std::optional<Block>>(),
           arg("kind"), arg("window"), arg("degree"), arg("factors"), arg("block"))
      .def("push", &Stream::push, arg("value"), arg("centre"))
      .def("push_many", &Stream::pushMany, arg("values"), arg("centres"))
      .def("newest", &Stream::newest)
      .def("state", &Stream::state)
      .def("restore", &Stream::restore, arg("state"))
      .def("arguments", &Stream::arguments);
  module.attr("STREAM_ONE_SIDED_TREND") = int{QUILLANE_STREAM_ONE_SIDED_TREND};
  module.attr("STREAM_ROLLING_TREND") = int{QUILLANE_STREAM_ROLLING_TREND};
  module.attr("STREAM_BANDS") = int{QUILLANE_STREAM_BANDS};
  module.attr("STREAM_MEAN_BANDS") = int{QUILLANE_STREAM_MEAN_BANDS};
  module.attr("STREAM_CHANNEL") = int{QUILLANE_STREAM_CHANNEL};
}

}  // namespace quillane::python
