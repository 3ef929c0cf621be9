// The harmonic entries: the model of a series with what was found for each harmonic, and the
// model evaluated at any sample indices from its mean and components.
#include <cstring>
#include <new>

#include "frame/c_math.h"
#include "quillane_toolkit.h"
#include "r_glue.h"

namespace {

// The columns of the components matrix, in the record's order.
constexpr int componentColumns = 12;
const char* const componentNames[componentColumns] = {
    "frequency", "period", "offset", "cos_amplitude", "sin_amplitude", "amplitude",
    "phase", "variance_share", "passes", "restart_passes", "restarted", "reserved"};

}  // namespace

// list(model, components): harmonics >= 0, a components row per harmonic (harmonics 0: the
// model is the mean at every index). The records are R_alloc'ed storage, freed by R.
extern "C" SEXP q_harmonic(SEXP values, SEXP harmonicCount, SEXP tolerance) {
  const std::int32_t n = valueCountOf(values, "harmonic model");
  const std::int32_t harmonics = countOf(harmonicCount, "harmonics");
  auto* records = reinterpret_cast<quillane_harmonic_component*>(
      R_alloc(harmonics > 0 ? static_cast<std::size_t>(harmonics) : 1,
              sizeof(quillane_harmonic_component)));
  SEXP model = PROTECT(Rf_allocVector(REALSXP, n));
  SEXP table = PROTECT(Rf_allocMatrix(REALSXP, harmonics, componentColumns));
  R_CheckUserInterrupt();
  stopOnStatus(quillane_harmonic_components(n, harmonics, Rf_asReal(tolerance), REAL(values),
                                            REAL(model), records),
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
  SEXP result = PROTECT(Rf_allocVector(VECSXP, 2));
  SET_VECTOR_ELT(result, 0, model);
  SET_VECTOR_ELT(result, 1, table);
  UNPROTECT(5);
  return result;
}

// The model at sample indices first .. first + count - 1, built as the library builds it over
// the record: the mean, then each harmonic in the order fitted,
//   value <- (sin(k omega) b + (cos(k omega) a + m)) + value,  k omega rounded once,
// so at indices inside the record it gives the model's own bits.
extern "C" SEXP q_harmonic_evaluate(SEXP meanValue, SEXP frequency, SEXP offset, SEXP cosine,
                                    SEXP sine, SEXP firstIndex, SEXP indexCount) {
  const double mean = Rf_asReal(meanValue);
  const R_xlen_t harmonics = XLENGTH(frequency);
  if (TYPEOF(frequency) != REALSXP || TYPEOF(offset) != REALSXP || TYPEOF(cosine) != REALSXP ||
      TYPEOF(sine) != REALSXP || XLENGTH(offset) != harmonics || XLENGTH(cosine) != harmonics ||
      XLENGTH(sine) != harmonics) {
    Rf_error("harmonic evaluation: one frequency, offset and amplitude pair per harmonic");
  }
  const double first = Rf_asReal(firstIndex);
  const std::int32_t count = countOf(indexCount, "n.ahead");
  SEXP out = PROTECT(Rf_allocVector(REALSXP, count));
  double* value = REAL(out);
  for (std::int32_t i = 0; i < count; ++i) value[i] = mean;
  for (R_xlen_t h = 0; h < harmonics; ++h) {
    const double omega = REAL(frequency)[h], m = REAL(offset)[h];
    const double a = REAL(cosine)[h], b = REAL(sine)[h];
    for (std::int32_t i = 0; i < count; ++i) {
      const double t = (first + static_cast<double>(i)) * omega;
      value[i] = (quillane::sine(t) * b + (quillane::cosine(t) * a + m)) + value[i];
    }
    R_CheckUserInterrupt();
  }
  UNPROTECT(1);
  return out;
}
