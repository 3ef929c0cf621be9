# Fails when the linked DLL, the static runtime code in it included, contains an x87 arithmetic
# instruction outside the few functions allowed below. x87 loads and stores stay allowed: the
# 32-bit ABI returns the C library's sin, cos and acos in st(0), and a 64-bit integer becomes a
# double by fild then fstp, which rounds once, as cvtsi2sd does. An x87 sine or cosine linked in
# from the compiler's static libraries (fsin, fcos, fsincos, fptan) fails here.
#
# Allowed, by symbol:
# - labels starting with "." (.gcc_except_table): exception tables the linker places in .text,
#   data that merely disassembles as instructions; likewise __CTOR_LIST__ and __DTOR_LIST__,
#   the constructor and destructor pointer lists (-1, addresses, 0), whose address bytes decode
#   as whatever instruction the layout of the day gives;
# - libmingwex's printf conversions of floating-point values (mingw_pformat, pformat_*, gdtoa
#   and its D2A helpers). libstdc++'s verbose terminate handler formats its message through
#   the demangler, which calls sprintf, and that links the whole of printf, long double
#   conversions included; no routine formats anything, so this code never runs in a call.
# Usage: cmake -DOBJDUMP=... -DDLL=... -DLISTING=<file to write> -P check_sse2_only.cmake
cmake_minimum_required(VERSION 3.25)

set(allowed_functions
  CTOR_LIST__ DTOR_LIST__
  mingw_pformat pformat_cvt pformat_efloat pformat_float pformat_gfloat gdtoa b2d_D2A d2b_D2A)
# Intel syntax: mnemonics without operand-size suffixes (AT&T writes faddl, fmuls, ...).
set(x87_arithmetic
  "f(add|sub|subr|mul|div|divr)p?|fi(add|sub|subr|mul|div|divr)|fsqrt|fsin|fcos|fsincos|fptan"
  "|fpatan|fprem1?|fscale|frndint|fxtract|f2xm1|fyl2x(p1)?|fabs|fchs")
string(JOIN "" x87_arithmetic ${x87_arithmetic})

execute_process(COMMAND "${OBJDUMP}" -d --no-show-raw-insn -M intel "${DLL}"
                OUTPUT_FILE "${LISTING}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -d ${DLL} failed")
endif()
# Only the function labels and the x87 arithmetic lines of the listing.
file(STRINGS "${LISTING}" lines
     REGEX "^[0-9a-f]+ <[^>]+>:$|^ *[0-9a-f]+:\t(${x87_arithmetic})( |$)")

set(function "")
set(functions 0)
set(found "")
set(allowed_hits 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-f]+ <([^>]+)>:$")
    set(function "${CMAKE_MATCH_1}")
    math(EXPR functions "${functions} + 1")
    continue()
  endif()
  string(REGEX REPLACE "^_+" "" bare "${function}")
  if(bare MATCHES "^\\." OR bare IN_LIST allowed_functions)
    math(EXPR allowed_hits "${allowed_hits} + 1")
    continue()
  endif()
  string(REGEX REPLACE "^ *[0-9a-f]+:\t" "" line "${line}")
  list(APPEND found "<${function}> ${line}")
endforeach()
if(functions EQUAL 0)
  message(FATAL_ERROR "no symbols in ${DLL}: its code cannot be told apart (is it stripped?)")
endif()
if(found)
  string(JOIN "\n" found ${found})
  message(FATAL_ERROR "x87 arithmetic in ${DLL}:\n${found}")
endif()
message(STATUS "no x87 arithmetic in the ${functions} functions of ${DLL} "
               "(${allowed_hits} instructions in the allowed printf conversions and tables)")
