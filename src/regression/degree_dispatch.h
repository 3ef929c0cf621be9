// Runs Kernel<M>::run(args...) for the regression degree M = degree, 0 .. 8, so that every
// per-point loop has its exponents, sums and powers as compile-time sized arrays in registers.
#ifndef QUILLANE_REGRESSION_DEGREE_DISPATCH_H
#define QUILLANE_REGRESSION_DEGREE_DISPATCH_H

#include <cstdint>
#include <utility>

namespace quillane {

constexpr std::int32_t maxRegressionDegree = 8;

template <template <int> class Kernel, int... Degrees, class... Args>
void dispatchDegree(std::integer_sequence<int, Degrees...>, std::int32_t degree, Args... args) {
  using Run = void (*)(Args...);
  static constexpr Run runs[] = {&Kernel<Degrees>::run...};
  runs[degree](args...);
}

// degree must lie in 0 .. maxRegressionDegree.
template <template <int> class Kernel, class... Args>
void forDegree(std::int32_t degree, Args... args) {
  dispatchDegree<Kernel>(std::make_integer_sequence<int, maxRegressionDegree + 1>{}, degree,
                         args...);
}

}  // namespace quillane

#endif  // QUILLANE_REGRESSION_DEGREE_DISPATCH_H
