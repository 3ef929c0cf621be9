// Forced first into a second compile of every library source (never into the library itself):
// every standard header and frame/c_math.h are read here, then the direct names of the
// functions that c_math.h routes are poisoned, so a library source that names one of them, or
// brings in a header that does, fails to compile. The names inside comments and longer names
// (sinAmplitude, squareRoot) are other tokens and stay free.
#ifndef QUILLANE_FRAME_MATH_ROUTING_CHECK_H
#define QUILLANE_FRAME_MATH_ROUTING_CHECK_H

#include <bits/stdc++.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "frame/c_math.h"

#pragma GCC poison sin sinf sinl cos cosf cosl sincos sincosf sincosl acos acosf acosl
#pragma GCC poison sqrt sqrtf sqrtl fabs fabsf fabsl abs labs llabs
#pragma GCC poison __builtin_sin __builtin_cos __builtin_acos __builtin_sqrt __builtin_fabs

#endif  // QUILLANE_FRAME_MATH_ROUTING_CHECK_H
