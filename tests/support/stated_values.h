// How far a result may lie from a value stated with less than full precision. Plain C++17 with
// no test-framework dependency, shared by every test host.
#ifndef QUILLANE_TESTS_SUPPORT_STATED_VALUES_H
#define QUILLANE_TESTS_SUPPORT_STATED_VALUES_H

#include <cmath>
#include <limits>

namespace quillane::testing {

// Half a unit in the last of `digits` significant digits of `stated`: the most that rounding
// a value to that many digits can have changed it.
inline double halfUnitInLastDigit(double stated, int digits) {
  const double exponent = std::floor(std::log10(std::fabs(stated)));
  return 0.5 * std::pow(10.0, exponent - (digits - 1));
}

// `units` units in the last place of `stated` (the spacing of doubles from |stated| upwards).
inline double unitsInLastPlace(double stated, int units) {
  const double magnitude = std::fabs(stated);
  return units *
         (std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude);
}

}  // namespace quillane::testing

#endif  // QUILLANE_TESTS_SUPPORT_STATED_VALUES_H
