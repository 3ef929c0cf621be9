// The argument checks of the Python bindings: the hosts' shared rules (src/contract), worded in
// Python's terms. A refusal raises ValueError before the library is called, so an
// out-of-contract call never reaches a routine that would read or write outside an array or
// compute from a meaningless argument; a warning goes through Python's warnings as a
// quillane.ConditioningWarning (few significant digits) or quillane.QuillaneWarning.
#ifndef QUILLANE_PYTHON_ARGUMENTS_H
#define QUILLANE_PYTHON_ARGUMENTS_H

#include <pybind11/numpy.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "contract/bands_contract.h"
#include "contract/harmonic_contract.h"
#include "contract/regression_contract.h"
#include "contract/trend_contract.h"

namespace quillane::python {

// A one-dimensional series of doubles in C order. The Python layer hands over arrays that
// already are contiguous float64, which this type takes without a copy.
using Series = pybind11::array_t<double, pybind11::array::c_style | pybind11::array::forcecast>;

// The length of a series, which must be one-dimensional; the checks below bound it.
std::int64_t lengthOf(const char* name, const Series& series);

// Each raises ValueError for a refused request, and otherwise issues the request's warnings
// (a filter that turns them into errors raises before the library is called).
void enforcePeriod(std::int64_t period);
void enforceWeight(double lambda);
void enforce(const contract::TrendRequest& request);
void enforce(const contract::HarmonicRequest& request);
void enforce(const contract::BandsRequest& request);
void enforce(const contract::RegressionRequest& request);

// The trend's rules for a series of `length` values (and windows of `window`), whichever way
// the smoothing is given; the period or lambda is checked where the block is formed.
void enforceSeries(std::int64_t length, std::optional<std::int64_t> window);

// The trend's conditioning warnings for a period or a lambda, each worded
// "period=<p>: <text>" or "lamb=<lambda>: <text>", for the Python layer to issue where its
// caller can see them.
std::vector<std::string> trendWarningTexts(std::optional<std::int64_t> period,
                                           std::optional<double> lambda);

}  // namespace quillane::python

#endif  // QUILLANE_PYTHON_ARGUMENTS_H
