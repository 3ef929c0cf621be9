// The body of a lane kernel, compiled once per vector width: a translation unit defines
// QUILLANE_VECTOR_DOUBLES (doubles per vector) and QUILLANE_KERNEL_VECTORS (vectors in flight),
// includes this file and names the kernel with laneKernelNamed. Everything here has internal
// linkage and calls nothing but the templates of pentadiagonal_steps.h on its own vector type,
// so code compiled for one instruction set never stands in for another's.
#ifndef QUILLANE_TREND_LANE_KERNEL_BODY_H
#define QUILLANE_TREND_LANE_KERNEL_BODY_H

#if !defined(QUILLANE_VECTOR_DOUBLES) || !defined(QUILLANE_KERNEL_VECTORS)
#error "define the vector width and the vectors in flight before including the kernel body"
#endif

#include <cstdint>

#include "trend/lane_kernels.h"
#include "trend/pentadiagonal_steps.h"

namespace quillane {
namespace {

typedef double Vector __attribute__((vector_size(8 * QUILLANE_VECTOR_DOUBLES)));
constexpr int vectorDoubles = QUILLANE_VECTOR_DOUBLES;
constexpr int vectorsInFlight = QUILLANE_KERNEL_VECTORS;
constexpr int groupLanes = vectorDoubles * vectorsInFlight;
static_assert(groupLanes <= maxKernelLanes, "lanes beyond the stated working storage");

// Every loop over the vectors in flight is unrolled, so that they live in registers.
inline Vector loadVector(const double* from) {
  Vector v;
  __builtin_memcpy(&v, from, sizeof v);
  return v;
}

inline void storeVector(double* to, Vector v) { __builtin_memcpy(to, &v, sizeof v); }

// The forward values w1 = w_{j-1} and w2 = w_{j-2} of every vector in flight, 0 before row 0.
struct ForwardLanes {
  Vector w1[vectorsInFlight] = {};
  Vector w2[vectorsInFlight] = {};

  // Row j: vector u reads its y from values + u * vectorDoubles; returns w_j there when
  // `store`.
  inline void row(const RowFactor& r, const double* values, double* store) {
#pragma GCC unroll 16
    for (int u = 0; u < vectorsInFlight; ++u) {
      const Vector w =
          forwardValue(loadVector(values + u * vectorDoubles), w1[u], w2[u], r.g, r.f2, r.z);
      if (store != nullptr) storeVector(store + u * vectorDoubles, w);
      w2[u] = w1[u];
      w1[u] = w;
    }
  }
};

void solveLanes(const RowFactor* factors, std::int32_t n, double* buffer) {
  ForwardLanes forward;
  for (std::int32_t j = 0; j < n; ++j) {
    double* row = buffer + static_cast<std::ptrdiff_t>(j) * groupLanes;
    forward.row(factors[j], row, row);
  }
  // Row n-1 already holds x[n-1] = w[n-1]; x1, x2 are the two rows below the current one.
  Vector x1[vectorsInFlight], x2[vectorsInFlight];
#pragma GCC unroll 16
  for (int u = 0; u < vectorsInFlight; ++u) {
    x1[u] = forward.w1[u];
    x2[u] = Vector{};
  }
  for (std::int32_t i = n - 2; i >= 0; --i) {
    const RowFactor r = factors[i];
    double* row = buffer + static_cast<std::ptrdiff_t>(i) * groupLanes;
#pragma GCC unroll 16
    for (int u = 0; u < vectorsInFlight; ++u) {
      const Vector v =
          backValue(loadVector(row + u * vectorDoubles), x1[u], x2[u], r.alpha, r.beta);
      storeVector(row + u * vectorDoubles, v);
      x2[u] = x1[u];
      x1[u] = v;
    }
  }
}

void lastValues(const RowFactor* factors, std::int32_t n, const double* series,
                double* last) {
  ForwardLanes forward;
  for (std::int32_t j = 0; j < n; ++j) {
    forward.row(factors[j], series + j, nullptr);
  }
#pragma GCC unroll 16
  for (int u = 0; u < vectorsInFlight; ++u) {
    storeVector(last + u * vectorDoubles, forward.w1[u]);
  }
}

constexpr LaneKernel laneKernelNamed(const char* name) {
  return LaneKernel{name, groupLanes, &solveLanes, &lastValues};
}

}  // namespace
}  // namespace quillane

#endif  // QUILLANE_TREND_LANE_KERNEL_BODY_H
