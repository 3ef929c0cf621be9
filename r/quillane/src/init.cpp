// The package's .Call entries, registered by name; nothing else of the shared object is found
// by R.
#include <R_ext/Rdynload.h>

#include "r_glue.h"

extern "C" {
// The entries are defined in the glue sources and declared again here by hand. C linkage leaves
// parameter types out of the symbol, so a list that differs from its definition still links;
// change the definition, this declaration and the table row together.
SEXP q_block_lambda(SEXP);
SEXP q_block_period(SEXP);
SEXP q_trend_many(SEXP, SEXP, SEXP);
SEXP q_trend_weighted(SEXP, SEXP, SEXP);
SEXP q_trend_one_sided(SEXP, SEXP);
SEXP q_trend_one_sided_weighted(SEXP, SEXP, SEXP);
SEXP q_trend_rolling(SEXP, SEXP, SEXP);
SEXP q_trend_rolling_omit(SEXP, SEXP, SEXP);
SEXP q_hpfdll(SEXP, SEXP);
SEXP q_trend_one(SEXP, SEXP);
SEXP q_harmonic(SEXP, SEXP, SEXP, SEXP);
SEXP q_harmonic_evaluate(SEXP, SEXP, SEXP, SEXP, SEXP, SEXP, SEXP);
SEXP q_sigma_bands(SEXP, SEXP, SEXP);
// An absent centre arrives as R's NULL in its own position, so the call still has four arguments;
// q_stream_push takes its centres the same way.
SEXP q_bands_rolling(SEXP, SEXP, SEXP, SEXP);
SEXP q_regression_channel(SEXP, SEXP, SEXP, SEXP);
SEXP q_stream_new(SEXP);
SEXP q_stream_push(SEXP, SEXP, SEXP, SEXP);
SEXP q_stream_newest(SEXP, SEXP);

// Each number is the entry's count of SEXP parameters, which R checks on .Call:
// q_harmonic_evaluate takes seven, hence 7. The cast to DL_FUNC drops the signature, so the
// compiler cannot check it. The null row ends the table, whose length is passed nowhere.
static const R_CallMethodDef callMethods[] = {
    {"q_block_lambda", reinterpret_cast<DL_FUNC>(&q_block_lambda), 1},
    {"q_block_period", reinterpret_cast<DL_FUNC>(&q_block_period), 1},
    {"q_trend_many", reinterpret_cast<DL_FUNC>(&q_trend_many), 3},
    {"q_trend_weighted", reinterpret_cast<DL_FUNC>(&q_trend_weighted), 3},
    {"q_trend_one_sided", reinterpret_cast<DL_FUNC>(&q_trend_one_sided), 2},
    {"q_trend_one_sided_weighted", reinterpret_cast<DL_FUNC>(&q_trend_one_sided_weighted), 3},
    {"q_trend_rolling", reinterpret_cast<DL_FUNC>(&q_trend_rolling), 3},
    {"q_trend_rolling_omit", reinterpret_cast<DL_FUNC>(&q_trend_rolling_omit), 3},
    {"q_hpfdll", reinterpret_cast<DL_FUNC>(&q_hpfdll), 2},
    {"q_trend_one", reinterpret_cast<DL_FUNC>(&q_trend_one), 2},
    {"q_harmonic", reinterpret_cast<DL_FUNC>(&q_harmonic), 4},
    {"q_harmonic_evaluate", reinterpret_cast<DL_FUNC>(&q_harmonic_evaluate), 7},
    {"q_sigma_bands", reinterpret_cast<DL_FUNC>(&q_sigma_bands), 3},
    {"q_bands_rolling", reinterpret_cast<DL_FUNC>(&q_bands_rolling), 4},
    {"q_regression_channel", reinterpret_cast<DL_FUNC>(&q_regression_channel), 4},
    {"q_stream_new", reinterpret_cast<DL_FUNC>(&q_stream_new), 1},
    {"q_stream_push", reinterpret_cast<DL_FUNC>(&q_stream_push), 4},
    {"q_stream_newest", reinterpret_cast<DL_FUNC>(&q_stream_newest), 2},
    {nullptr, nullptr, 0}};

// R finds this function by its name, R_init_ and the library's name, when it loads the shared
// object, so both the name and the C linkage must stay.
void R_init_quillane(DllInfo* info) {
  // The null tables are those for .C, .Fortran and .External, in that order around the .Call one.
  R_registerRoutines(info, nullptr, callMethods, nullptr, nullptr);
  R_useDynamicSymbols(info, FALSE);
  // Entries must be called through their symbol objects; .Call with the name as a string is an
  // error.
  R_forceSymbols(info, TRUE);
}
}
