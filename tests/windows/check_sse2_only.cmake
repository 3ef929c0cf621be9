# Fails when the library's own objects contain an x87 arithmetic instruction. x87 loads and
# stores stay allowed: the 32-bit ABI returns the C library's sin, cos, acos in st(0), and a
# 64-bit integer becomes a double by fild then fstp, which rounds once, as cvtsi2sd does.
# Usage: cmake -DOBJDUMP=... -DOBJECTS=a.obj|b.obj -P check_sse2_only.cmake
string(REPLACE "|" ";" objects "${OBJECTS}")
set(x87_arithmetic
  "f(add|sub|subr|mul|div|divr)p?|fi(add|sub|subr|mul|div|divr)|fsqrt|fsin|fcos|fsincos|fptan"
  "|fpatan|fprem1?|fscale|frndint|fxtract|f2xm1|fyl2xp?1?|fabs|fchs")
string(JOIN "" x87_arithmetic ${x87_arithmetic})
set(found "")
foreach(object IN LISTS objects)
  execute_process(COMMAND "${OBJDUMP}" -d --no-show-raw-insn "${object}"
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -d ${object} failed")
  endif()
  string(REGEX MATCHALL "\n +[0-9a-f]+:\t(${x87_arithmetic})[ \n][^\n]*" hits "${listing}")
  foreach(hit IN LISTS hits)
    string(STRIP "${hit}" hit)
    list(APPEND found "${object}: ${hit}")
  endforeach()
endforeach()
list(LENGTH objects count)
if(found)
  string(JOIN "\n" found ${found})
  message(FATAL_ERROR "x87 arithmetic in the library's code:\n${found}")
endif()
message(STATUS "no x87 arithmetic in ${count} objects")
