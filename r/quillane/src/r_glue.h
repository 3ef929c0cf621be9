// What every .Call entry of the package shares: R's headers without the unprefixed names, and
// the way a library status becomes an R error. The entries call the toolkit, which returns a
// status and never throws, and the seven exports only inside a catch of std::bad_alloc; R's own
// errors (Rf_error, an allocation failure, an interrupt) leave by longjmp, so no entry keeps an
// object with a destructor alive across an R call.
#ifndef QUILLANE_R_GLUE_H
#define QUILLANE_R_GLUE_H

#define R_NO_REMAP
#include <R.h>
#include <Rinternals.h>

#include <cstdint>

// Stops with an R error naming the call (`what`) and what the status means; QUILLANE_OK returns.
void stopOnStatus(int status, const char* what);

// The length of a double vector as a library count; an R error past the largest int32_t.
std::int32_t valueCountOf(SEXP values, const char* what);

// The seven doubles of a coefficient block (an R error unless `block` is one).
const double* blockOf(SEXP block);

// Columns of `count` series, or the count of values per series, checked to fit int32_t.
std::int32_t countOf(SEXP count, const char* what);

#endif  // QUILLANE_R_GLUE_H
