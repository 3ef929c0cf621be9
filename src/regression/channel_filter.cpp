// The channel's filter, built in double-double arithmetic (about 106 bits, the same on every
// platform) and rounded once to doubles.
#include "regression/channel_filter.h"

#include <cstddef>

#include "regression/double_double.h"

namespace quillane {

namespace {

using Wide = DoubleDouble;

constexpr std::int64_t widePerDouble =
    static_cast<std::int64_t>((sizeof(Wide) + sizeof(double) - 1) / sizeof(double));

Wide wide(std::int32_t k) { return Wide(static_cast<double>(k)); }

}  // namespace

std::int64_t channelScratchDoubles(std::int32_t window, std::int32_t degree) {
  const std::int64_t terms = degree + 1;
  // The basis columns, the abscissae, and the power-basis coefficients of each column.
  return widePerDouble * (terms * window + window + terms * terms);
}

void buildChannelFilter(std::int32_t window, std::int32_t degree, double* scratch, double* basis,
                        double* last, double* slope) {
  const std::int32_t w = window, terms = degree + 1;
  Wide* columns = reinterpret_cast<Wide*>(scratch);  // column c at columns[c * w]
  Wide* u = columns + std::int64_t{terms} * w;
  Wide* power = u + w;  // column c = sum_p power[c * terms + p] u^p
  const Wide half = wide(w - 1) / Wide(2.0);
  const Wide scale = half >= Wide(1.0) ? half : Wide(1.0);
  for (std::int32_t k = 0; k < w; ++k) u[k] = (wide(k) - half) / scale;

  for (std::int32_t c = 0; c < terms; ++c) {
    Wide* v = columns + std::int64_t{c} * w;
    Wide* a = power + std::int64_t{c} * terms;
    for (std::int32_t k = 0; k < w; ++k) {
      Wide x(1.0);
      for (std::int32_t p = 0; p < c; ++p) x *= u[k];
      v[k] = x;
    }
    for (std::int32_t p = 0; p < terms; ++p) a[p] = Wide(p == c ? 1.0 : 0.0);
    // Twice against the columns before: the second pass removes what the first left.
    for (int pass = 0; pass < 2; ++pass) {
      for (std::int32_t j = 0; j < c; ++j) {
        const Wide* q = columns + std::int64_t{j} * w;
        const Wide* b = power + std::int64_t{j} * terms;
        Wide dot;
        for (std::int32_t k = 0; k < w; ++k) dot += q[k] * v[k];
        for (std::int32_t k = 0; k < w; ++k) v[k] -= dot * q[k];
        for (std::int32_t p = 0; p < terms; ++p) a[p] -= dot * b[p];
      }
    }
    Wide norm;
    for (std::int32_t k = 0; k < w; ++k) norm += v[k] * v[k];
    const Wide root = squareRoot(norm);
    for (std::int32_t k = 0; k < w; ++k) v[k] /= root;
    for (std::int32_t p = 0; p < terms; ++p) a[p] /= root;
  }

  // Derivatives of the columns at the last point, per index step (du/dk = 1 / scale).
  Wide derivative[maxChannelDegree + 1];
  const Wide end = u[w - 1];
  for (std::int32_t c = 0; c < terms; ++c) {
    const Wide* a = power + std::int64_t{c} * terms;
    Wide sum, endPower(1.0);
    for (std::int32_t p = 1; p < terms; ++p) {
      sum += wide(p) * a[p] * endPower;
      endPower *= end;
    }
    derivative[c] = sum / scale;
  }
  for (std::int32_t k = 0; k < w; ++k) {
    Wide atLast, atSlope;
    for (std::int32_t c = 0; c < terms; ++c) {
      const Wide q = columns[std::int64_t{c} * w + k];
      basis[std::int64_t{k} * terms + c] = q.toDouble();
      atLast += q * columns[std::int64_t{c} * w + (w - 1)];
      atSlope += q * derivative[c];
    }
    last[k] = atLast.toDouble();
    slope[k] = atSlope.toDouble();
  }
}

}  // namespace quillane
