// Streaming states as raw vectors. A state holds no address, so an R raw vector is a state
// of its own: copied with the vector, saved and loaded with it. R's vector data is aligned for
// a double, as the toolkit requires. A push works on a copy, so the state given stays as it
// was (R's value semantics: the old state is a snapshot to go back to).
#include <cstring>

#include "quillane_toolkit.h"
#include "r_glue.h"

namespace {

// count, line, slope, sigma, upper 1..3, lower 1..3: the columns of a pushed point.
constexpr int pointColumns = 10;

void writePoint(const quillane_stream_point& p, double* cell, R_xlen_t rows, R_xlen_t row) {
  const double values[pointColumns] = {static_cast<double>(p.count), p.line, p.slope, p.sigma,
                                       p.upper[0], p.upper[1], p.upper[2],
                                       p.lower[0], p.lower[1], p.lower[2]};
  for (int j = 0; j < pointColumns; ++j) cell[j * rows + row] = values[j];
}

// The toolkit's config from settings = list(kind, window, degree, factors, block or NULL).
quillane_stream_config configOf(SEXP settings) {
  if (TYPEOF(settings) != VECSXP || XLENGTH(settings) != 5) {
    Rf_error("stream: not a stream's settings");
  }
  quillane_stream_config config;
  std::memset(&config, 0, sizeof config);
  config.kind = countOf(VECTOR_ELT(settings, 0), "stream kind");
  config.window = countOf(VECTOR_ELT(settings, 1), "window");
  config.degree = countOf(VECTOR_ELT(settings, 2), "degree");
  SEXP factors = VECTOR_ELT(settings, 3);
  if (TYPEOF(factors) != REALSXP || XLENGTH(factors) > 3) Rf_error("stream: 0 to 3 factors");
  config.pairCount = static_cast<std::int32_t>(XLENGTH(factors));
  for (std::int32_t p = 0; p < config.pairCount; ++p) config.factors[p] = REAL(factors)[p];
  SEXP block = VECTOR_ELT(settings, 4);
  config.coefficientBlock = Rf_isNull(block) ? nullptr : blockOf(block);
  return config;
}

// The state of `settings`: a raw vector of the size its config takes (the toolkit reads a state
// within that size only, so a vector of any other length is refused before it is read).
unsigned char* stateOf(SEXP settings, SEXP state) {
  const quillane_stream_config config = configOf(settings);
  size_t bytes = 0;
  stopOnStatus(quillane_stream_size(&config, &bytes), "stream");
  if (TYPEOF(state) != RAWSXP || static_cast<size_t>(XLENGTH(state)) != bytes) {
    Rf_error("stream: the state does not belong to this stream");
  }
  return RAW(state);
}

}  // namespace

extern "C" SEXP q_stream_new(SEXP settings) {
  const quillane_stream_config config = configOf(settings);
  size_t bytes = 0;
  stopOnStatus(quillane_stream_size(&config, &bytes), "stream");
  SEXP state = PROTECT(Rf_allocVector(RAWSXP, static_cast<R_xlen_t>(bytes)));
  stopOnStatus(quillane_stream_init(&config, RAW(state), bytes), "stream");
  UNPROTECT(1);
  return state;
}

// list(the state after pushing values (and centres), a row of the newest values per value).
extern "C" SEXP q_stream_push(SEXP settings, SEXP state, SEXP values, SEXP centres) {
  stateOf(settings, state);
  const std::int32_t n = valueCountOf(values, "stream push");
  if (!Rf_isNull(centres) && valueCountOf(centres, "centre") != n) {
    Rf_error("stream push: one centre per value");
  }
  SEXP next = PROTECT(Rf_duplicate(state));
  SEXP points = PROTECT(Rf_allocMatrix(REALSXP, n, pointColumns));
  auto* pushed = reinterpret_cast<quillane_stream_point*>(
      R_alloc(n > 0 ? static_cast<std::size_t>(n) : 1, sizeof(quillane_stream_point)));
  stopOnStatus(quillane_stream_push(RAW(next), n, REAL(values),
                                    Rf_isNull(centres) ? nullptr : REAL(centres), pushed),
               "stream push");
  for (std::int32_t i = 0; i < n; ++i) writePoint(pushed[i], REAL(points), n, i);
  SEXP result = PROTECT(Rf_allocVector(VECSXP, 2));
  SET_VECTOR_ELT(result, 0, next);
  SET_VECTOR_ELT(result, 1, points);
  UNPROTECT(3);
  return result;
}

// The newest values as one row.
extern "C" SEXP q_stream_newest(SEXP settings, SEXP state) {
  quillane_stream_point newest;
  stopOnStatus(quillane_stream_newest(stateOf(settings, state), &newest), "stream");
  SEXP row = PROTECT(Rf_allocMatrix(REALSXP, 1, pointColumns));
  writePoint(newest, REAL(row), 1, 0);
  UNPROTECT(1);
  return row;
}
