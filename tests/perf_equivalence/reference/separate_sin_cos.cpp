// Sine and cosine as two separate C library calls. This file is built with the compiler's sine
// and cosine builtins off, so the pair is never merged into one sincos call.
#include "reference/reference_routines.h"

#include <cmath>

namespace quillane::reference {

void separateSinCos(double x, double* sine, double* cosine) {
  *sine = std::sin(x);
  *cosine = std::cos(x);
}

}  // namespace quillane::reference
