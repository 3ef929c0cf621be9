// Rolling bands, the regression channel and the streaming states over the toolkit. The Python
// layer (quillane/_realtime.py) checks the arguments and hands over float64 panels of K series
// of n values in any layout; here the extents are checked again, fresh outputs are allocated
// and the library runs with the interpreter lock released, the series split over `workers`
// threads a chunk at a time (windowed_panels.h).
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
#include "windowed_panels.h"

namespace py = pybind11;

namespace quillane::python {
namespace {

using Panel = py::array_t<double>;
using Block = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Computes rolling bands and regression channels over whole panels, and keeps streaming states
// that take values as they arrive. The two panel functions check their extents, allocate their
// outputs and go through runOverPanel, which hands chunks of series to the library and counts the
// NaN in each series. A Stream owns the memory of one library state: its constructor sizes and
// initialises it, push and pushMany advance it, and state and restore save it and bring it back.
// Both sides cap the factors at three, the number the stream's config has room for.
std::vector<double> checkedFactors(const std::vector<double>& factors) {
  if (factors.size() > 3) throw py::value_error("at most 3 factors");
  return factors;
}

// The factors of the pairs to draw, each above 0: the pairs the Python layer returns.
std::vector<double> drawnFactors(const std::vector<double>& factors) {
  for (const double f : checkedFactors(factors)) {
    // Written as a negation so that NaN, which compares false with everything, is refused along
    // with 0 and negative factors.
    if (!(f > 0.0)) throw py::value_error("every factor of a drawn pair must be above 0");
  }
  return factors;
}

py::array_t<double> panelLike(const PanelLayout& e) {
  return py::array_t<double>({py::ssize_t{e.series}, py::ssize_t{e.values}});
}

// The pair is the outermost axis: 2 pairs over 3 series of 100 values give the shape (2, 3, 100).
py::array_t<double> pairBlocks(const PanelLayout& e, std::size_t pairs) {
  return py::array_t<double>(
      {static_cast<py::ssize_t>(pairs), py::ssize_t{e.series}, py::ssize_t{e.values}});
}

// Runs forEachPanelChunk without the interpreter lock and gives (NaN count, the series that
// hold one) of x, for the Python layer's missing-value warning.
template <class Call>
py::tuple runOverPanel(const PanelLayout& x, const PanelLayout* centre, std::size_t pairs,
                       py::array_t<double>& upper, py::array_t<double>& lower,
                       std::int64_t workPerValue, std::int64_t workers, Call&& call) {
  std::vector<std::int64_t> nanCounts(static_cast<std::size_t>(x.series), 0);
  // Asked for before the lock is released, since these calls go through the Python arrays.
  double* u = upper.mutable_data();
  double* lo = lower.mutable_data();
  int status = QUILLANE_OK;
  callLibrary([&] {
    status = forEachPanelChunk(x, centre, static_cast<std::int32_t>(pairs), u, lo, workPerValue,
                               checkedWorkers(workers), nanCounts.data(), call);
  });
  // Raising needs the interpreter lock, so the status is carried out of the call and judged here.
  raiseForToolkitStatus(status);
  std::int64_t total = 0;
  py::list holding;
  // Counts of 0, 2 and 1 give a total of 3 and the list [1, 2].
  for (std::size_t k = 0; k < nanCounts.size(); ++k) {
    total += nanCounts[k];
    if (nanCounts[k] > 0) holding.append(k);
  }
  return py::make_tuple(total, holding);
}

// (upper, lower, NaN in x, the series holding one): upper and lower (pairs, K, n), one pair
// per factor, each above 0. The line and sigma are not asked of the library.
py::tuple rollingBands(const Panel& x, const std::optional<Panel>& centre, std::int64_t window,
                       const std::vector<double>& given, std::int64_t workers) {
  const PanelLayout e = panelLayout(x, "x");
  std::optional<PanelLayout> line;
  if (centre) {
    line = panelLayout(*centre, "centre");
    // The centre must match x in both extents; a single line is not spread over several series.
    if (line->series != e.series || line->values != e.values) {
      throw py::value_error("centre must have the shape of x");
    }
  }
  // Since the window must be at least 1 and at most n, an empty series is refused whatever the
  // window. The bound also keeps the narrowing of the window below lossless.
  if (window < 1 || window > e.values) throw py::value_error("window out of range");
  const std::vector<double> factors = drawnFactors(given);
  py::array_t<double> upper = pairBlocks(e, factors.size()), lower = pairBlocks(e, factors.size());
  const py::tuple missing = runOverPanel(
      e, line ? &*line : nullptr, factors.size(), upper, lower, window, workers,
      [&](const PanelChunk& c) {
        return quillane_bands_rolling(e.values, c.count, static_cast<std::int32_t>(window),
                                      static_cast<std::int32_t>(factors.size()), factors.data(),
                                      c.series, c.centre, nullptr, nullptr, c.upper, c.lower);
      });
  return py::make_tuple(upper, lower, missing[0], missing[1]);
}

// (line, slope, sigma, upper, lower, NaN in x, the series holding one).
py::tuple regressionChannel(const Panel& x, std::int64_t window, std::int64_t degree,
                            const std::vector<double>& given, std::int64_t workers) {
  const PanelLayout e = panelLayout(x, "x");
  // A polynomial of degree d needs d + 1 points, so degree 2 takes a window of 3 or more.
  if (degree < 0 || degree > 8 || window < degree + 1 || window > e.values) {
    throw py::value_error("window or degree out of range");
  }
  const std::vector<double> factors = drawnFactors(given);
  py::array_t<double> line = panelLike(e), slope = panelLike(e), sigma = panelLike(e);
  py::array_t<double> upper = pairBlocks(e, factors.size()), lower = pairBlocks(e, factors.size());
  double *l = line.mutable_data(), *sl = slope.mutable_data(), *s = sigma.mutable_data();
  // Held in pointer width so that the offset below does not overflow 32 bits: series 50000 of
  // 100000 values each starts at element 5000000000.
  const std::ptrdiff_t n = e.values;
  // The work estimate per value grows with the degree as well as the window: window 50 and degree
  // 2 give 200, where rolling bands pass the window alone.
  const py::tuple missing = runOverPanel(
      e, nullptr, factors.size(), upper, lower, window * (degree + 2), workers,
      [&](const PanelChunk& c) {
        // The chunk carries its own places in upper and lower, but line, slope and sigma must be
        // offset here. A chunk whose first series is 3, with n = 100, writes from element 300.
        const std::ptrdiff_t at = c.first * n;
        return quillane_regression_channel(
            e.values, c.count, static_cast<std::int32_t>(window), static_cast<std::int32_t>(degree),
            static_cast<std::int32_t>(factors.size()), factors.data(), c.series, l + at, sl + at,
            s + at, c.upper, c.lower);
      });
  return py::make_tuple(line, slope, sigma, upper, lower, missing[0], missing[1]);
}

// One streaming state in memory of its own; the config's block lives beside it.
class Stream {
 public:
  // The order matters: the block is copied first because config() points at it, then the size is
  // asked, and only then is the memory allocated and initialised.
  Stream(int kind, std::int32_t window, std::int32_t degree, const std::vector<double>& factors,
         std::optional<Block> block)
      : kind_(kind), window_(window), degree_(degree), factors_(checkedFactors(factors)) {
    if (block) {
      if (block->ndim() != 1 || block->shape(0) != QUILLANE_HP_BLOCK_SIZE) {
        throw py::value_error("a coefficient block holds 7 doubles");
      }
      // Copied into the stream, so the block does not depend on the lifetime of the Python array.
      block_.assign(block->data(), block->data() + QUILLANE_HP_BLOCK_SIZE);
    }
    const quillane_stream_config s = config();
    std::size_t bytes = 0;
    // The size query doubles as the check of the window, degree and factors: a config it does not
    // accept raises here, before any memory is allocated.
    if (quillane_stream_size(&s, &bytes) != QUILLANE_OK) {
      throw py::value_error("the stream's window, degree or factors are out of range");
    }
    // Rounds up to whole doubles: 20 bytes become (20 + 7) / 8 = 3 doubles, or 24 bytes.
    memory_.resize((bytes + sizeof(double) - 1) / sizeof(double));
    raiseForToolkitStatus(quillane_stream_init(&s, memory_.data(), bytes));
  }

  // Pushes a single value with the interpreter lock held. The centre's address is passed whatever
  // the kind of stream.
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
    // The count is narrowed to 32 bits for the library below.
    if (m > INT32_MAX) throw py::value_error("too many values for one call");
    if (centres && (centres->ndim() != 1 || centres->shape(0) != m)) {
      throw py::value_error("centres must be as long as values");
    }
    // For the other kinds a missing centre is passed to the library as a null pointer.
    if (kind_ == QUILLANE_STREAM_BANDS && !centres) {
      throw py::value_error("these bands take a centre with every value");
    }
    // The library writes one record per value; the loop below spreads them into one array per
    // field.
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
    // Pairs come first, so upper[q, i] is the upper band of pair q at the i-th value pushed.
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
    // Read from the state and not from the last of the points, because there is none when no
    // values were pushed.
    quillane_stream_point newest;
    raiseForToolkitStatus(quillane_stream_newest(memory_.data(), &newest));
    return py::make_tuple(newest.count, line, slope, sigma, upper, lower);
  }

  py::tuple newest() const {
    quillane_stream_point p;
    raiseForToolkitStatus(quillane_stream_newest(memory_.data(), &p));
    return pointTuple(p);
  }

  // The memory as it stands, with the rounding up to whole doubles included, which is the length
  // restore compares with.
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
    // The bytes go into a separate vector, which aligns them for doubles and leaves the current
    // state untouched if the check below fails.
    std::vector<double> memory(memory_.size());
    std::memcpy(memory.data(), bytes.data(), bytes.size());
    quillane_stream_point p;
    // Reading the newest point serves as the test of whether the library accepts these bytes as a
    // state.
    if (quillane_stream_newest(memory.data(), &p) != QUILLANE_OK) {
      throw py::value_error("the saved state is not one of this stream");
    }
    memory_ = std::move(memory);
  }

  // In the order of the constructor's parameters, with None for a missing block, so a stream can
  // be rebuilt from them and then given its saved state through restore.
  py::tuple arguments() const {
    return py::make_tuple(kind_, window_, degree_, factors_,
                          block_.empty() ? py::object(py::none())
                                         : py::object(py::array_t<double>(
                                               static_cast<py::ssize_t>(block_.size()),
                                               block_.data())));
  }

 private:
  // The result points into block_, so it may be used only while this stream lives and the block is
  // unchanged.
  quillane_stream_config config() const {
    quillane_stream_config s{kind_, window_, degree_, static_cast<std::int32_t>(factors_.size()),
                           {0.0, 0.0, 0.0}, block_.empty() ? nullptr : block_.data()};
    // Fits because checkedFactors let at most three through; unused places stay 0.
    for (std::size_t p = 0; p < factors_.size(); ++p) s.factors[p] = factors_[p];
    return s;
  }

  // Returns only as many pairs as there are factors, whatever the record has room for.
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
  // Empty when no block was given; config() then passes a null pointer.
  std::vector<double> block_;
  std::vector<double> memory_;  // doubles, so the state is aligned for them
};

}  // namespace

void defineRealtimeBindings(py::module_& module) {
  using py::arg;
  // No argument has a default, so the caller passes each one, with None for an absent centre.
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
  // The values that Stream takes as its kind, exported so that Python code need not repeat the
  // numbers.
  module.attr("STREAM_ONE_SIDED_TREND") = int{QUILLANE_STREAM_ONE_SIDED_TREND};
  module.attr("STREAM_ROLLING_TREND") = int{QUILLANE_STREAM_ROLLING_TREND};
  module.attr("STREAM_BANDS") = int{QUILLANE_STREAM_BANDS};
  module.attr("STREAM_MEAN_BANDS") = int{QUILLANE_STREAM_MEAN_BANDS};
  module.attr("STREAM_CHANNEL") = int{QUILLANE_STREAM_CHANNEL};
}

}  // namespace quillane::python
