// The harmonic entries: the model of a series with its mean and what was found for each
// harmonic, and the model evaluated at any sample indices from its mean and components.
#include <algorithm>
#include <cstring>

#include "quillane_toolkit.h"
#include "r_glue.h"

namespace {

// The columns of the components matrix, in the record's order.
constexpr int componentColumns = 12;
const char* const componentNames[componentColumns] = {
    "frequency", "period", "offset", "cos_amplitude", "sin_amplitude", "amplitude",
    "phase", "variance_share", "passes", "restart_passes", "restarted", "reserved"};

}  // namespace

// list(model, components, mean) of quillane_harmonic_fit by `method` (a toolkit method code):
// harmonics >= 0, a components row per harmonic (harmonics 0: the model is the mean at every
// index). The records are R_alloc'ed storage, freed by R.
extern "C" SEXP q_harmonic(SEXP values, SEXP harmonicCount, SEXP tolerance, SEXP methodCode) {
  const std::int32_t n = valueCountOf(values, "harmonic model");
  const std::int32_t harmonics = countOf(harmonicCount, "harmonics");
  const std::int32_t method = countOf(methodCode, "method");
  auto* records = reinterpret_cast<quillane_harmonic_component*>(
      R_alloc(harmonics > 0 ? static_cast<std::size_t>(harmonics) : 1,
              sizeof(quillane_harmonic_component)));
  SEXP model = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP table = PROTECT(Rf_allocMatrix(REALSXP, harmonics, componentColumns));
  SEXP mean = PROTECT(Rf_allocVector(REALSXP, 1));
  R_CheckUserInterrupt();
  stopOnStatus(quillane_harmonic_fit(n, harmonics, Rf_asReal(tolerance), method, REAL(values),
                                     REAL(model), REAL(mean), records),
               "harmonic model");
  double* cell = REAL(table);
  for (std::int32_t h = 0; h < harmonics; ++h) {
    const quillane_harmonic_component& c = records[h];
    const double row[componentColumns] = {
        c.frequency,     c.period,  c.offset, c.cosAmplitude, c.sinAmplitude,
        c.amplitude,     c.phase,   c.varianceShare,
        static_cast<double>(c.passes), static_cast<double>(c.restartPasses),
        static_cast<double>(c.restarted), static_cast<double>(c.reserved)};
    for (int j = 0; j < componentColumns; ++j) cell[j * harmonics + h] = row[j];
  }
  SEXP names = PROTECT(Rf_allocVector(STRSXP, componentColumns));
  for (int j = 0; j < componentColumns; ++j) SET_STRING_ELT(names, j, Rf_mkChar(componentNames[j]));
  SEXP dimnames = PROTECT(Rf_allocVector(VECSXP, 2));
  SET_VECTOR_ELT(dimnames, 1, names);
  Rf_setAttrib(table, R_DimNamesSymbol, dimnames);
  SEXP result = PROTECT(Rf_allocVector(VECSXP, 3));
  SET_VECTOR_ELT(result, 0, model);
  SET_VECTOR_ELT(result, 1, table);
  SET_VECTOR_ELT(result, 2, mean);
  UNPROTECT(6);
  return result;
}

// The model at sample indices first .. first + count - 1 by quillane_harmonic_evaluate (at the
// indices inside the record, the fitted model's own bits). Each value depends on its index
// alone, so the indices go in pieces of about a million sines and cosines, with an interrupt
// check between pieces.
extern "C" SEXP q_harmonic_evaluate(SEXP meanValue, SEXP frequency, SEXP offset, SEXP cosine,
                                    SEXP sine, SEXP firstIndex, SEXP indexCount) {
  const R_xlen_t harmonics = XLENGTH(frequency);
  if (TYPEOF(frequency) != REALSXP || TYPEOF(offset) != REALSXP || TYPEOF(cosine) != REALSXP ||
      TYPEOF(sine) != REALSXP || XLENGTH(offset) != harmonics || XLENGTH(cosine) != harmonics ||
      XLENGTH(sine) != harmonics || harmonics > INT32_MAX) {
    Rf_error("harmonic evaluation: one frequency, offset and amplitude pair per harmonic");
  }
  const double first = Rf_asReal(firstIndex);
  constexpr double largestIndex = 9007199254740992.0;  // 2^53: every index a double exactly
  if (!(first >= -largestIndex && first <= largestIndex) || first != static_cast<double>(
                                                               static_cast<std::int64_t>(first))) {
    Rf_error("harmonic evaluation: the first index must be a whole number within 2^53");
  }
  const std::int32_t count = countOf(indexCount, "n.ahead");
  auto* records = reinterpret_cast<quillane_harmonic_component*>(
      R_alloc(harmonics > 0 ? static_cast<std::size_t>(harmonics) : 1,
              sizeof(quillane_harmonic_component)));
  for (R_xlen_t h = 0; h < harmonics; ++h) {
    std::memset(&records[h], 0, sizeof records[h]);
    records[h].frequency = REAL(frequency)[h];
    records[h].offset = REAL(offset)[h];
    records[h].cosAmplitude = REAL(cosine)[h];
    records[h].sinAmplitude = REAL(sine)[h];
  }
  SEXP out = PROTECT(Rf_allocVector(REALSXP, count));
  const std::int64_t piece = std::max<std::int64_t>(1, (1 << 20) / std::max<R_xlen_t>(1, harmonics));
  for (std::int64_t done = 0; done < count;) {
    const std::int32_t size = static_cast<std::int32_t>(std::min<std::int64_t>(piece, count - done));
    stopOnStatus(quillane_harmonic_evaluate(Rf_asReal(meanValue),
                                            static_cast<std::int32_t>(harmonics), records,
                                            static_cast<std::int64_t>(first) + done, size,
                                            REAL(out) + done),
                 "harmonic evaluation");
    done += size;
    R_CheckUserInterrupt();
  }
  UNPROTECT(1);
  return out;
}
