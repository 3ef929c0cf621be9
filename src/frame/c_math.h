// The sine, cosine, arc cosine, square root and absolute value of a double, as every routine of
// the library calls them: no library source names sin, cos, acos, sqrt, fabs or abs itself (a
// second compile of every source, with frame/math_routing_check.h, poisons those names), so
// that each target's choice below holds everywhere. Why:
//
// The routines' last bits depend on how the platform's C library rounds sin, cos and acos, so
// these calls must reach that library and nothing in between:
// - Linux and the like: std::sin, std::cos, std::acos. The compiler may fuse a sine and a
//   cosine of one argument into one call of the C library's sincos; the perf-equivalence suite
//   holds glibc's sincos to the bits of the separate calls.
// - mingw-w64: the import library of the system C runtime holds only the import slots of sin
//   and cos, and the static libmingwex has code of its own under those names, so a plain call
//   links that code into the DLL: x87 fsin/fsincos with the instructions' 66-bit pi, accurate
//   near a multiple of pi in absolute terms only (the sine of the double nearest pi comes out
//   3e-5 too small, relatively), and x87 arithmetic inside the library. So here every call
//   goes through the import slot of the runtime DLL (msvcrt.dll, or ucrtbase for a UCRT
//   toolchain), acos included, whatever the static libraries provide. A call through a pointer
//   is never fused into sincos.
// The square root is the correctly rounded IEEE operation, the same bits from every C library
// and from the instruction: std::sqrt compiles to sqrtsd, with a call to the C library's sqrt
// only to set errno for an argument that is negative or NaN. On mingw-w64 that call would reach
// libmingwex's x87 sqrt, so there the instruction stands alone; the library never reads errno.
// The absolute value clears the sign bit, exact on every target; but mingw-w64's 32-bit fabs is
// inline x87 code, so it is std::abs, which compiles to a mask of the sign bit in an SSE2
// register everywhere.
#ifndef QUILLANE_FRAME_C_MATH_H
#define QUILLANE_FRAME_C_MATH_H

#include <cmath>

#if defined(__MINGW32__)
#include <emmintrin.h>

// The runtime DLL's import slots (__imp_sin on x86-64, __imp__sin on i686), written by the
// loader before any code of the module runs.
extern "C" {
extern double(__cdecl* const __MINGW_IMP_SYMBOL(sin))(double);
extern double(__cdecl* const __MINGW_IMP_SYMBOL(cos))(double);
extern double(__cdecl* const __MINGW_IMP_SYMBOL(acos))(double);
}
#endif

namespace quillane {

#if defined(__MINGW32__)

inline double sine(double x) { return __MINGW_IMP_SYMBOL(sin)(x); }
inline double cosine(double x) { return __MINGW_IMP_SYMBOL(cos)(x); }
inline double arcCosine(double x) { return __MINGW_IMP_SYMBOL(acos)(x); }
inline double squareRoot(double x) { return _mm_cvtsd_f64(_mm_sqrt_pd(_mm_set_sd(x))); }

#else

inline double sine(double x) { return std::sin(x); }
inline double cosine(double x) { return std::cos(x); }
inline double arcCosine(double x) { return std::acos(x); }
inline double squareRoot(double x) { return std::sqrt(x); }

#endif

inline double absolute(double x) { return std::abs(x); }

}  // namespace quillane

#endif  // QUILLANE_FRAME_C_MATH_H
