# Fails when a linked library contains a fused multiply-add (every product and sum is rounded on
# its own); with -DVEX=OFF, when it contains any VEX-encoded instruction (AVX and later: the
# 32-bit DLL is SSE2 only); otherwise when a VEX-encoded instruction lies in a function that is
# not one of the library's internal ones (namespace quillane, unnamed namespace): code compiled
# for AVX2 must stay inside the kernels chosen at run time, never stand in for a shared inline
# function. With -DREGISTERS=ymm,zmm, also when no instruction uses one of those register classes:
# a compiler that quietly drops an instruction set for some combination of options (clang turns
# -mavx512f off again after -mno-fma) builds a kernel that runs but is no wider than the baseline.
# Runs on ELF and PE files alike.
# Usage: cmake -DOBJDUMP=... -DLIBRARY=... -DLISTING=<file to write> [-DVEX=OFF]
#              [-DREGISTERS=<class>,<class>...] -P check_vector_code.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${OBJDUMP}" -d --no-show-raw-insn -M intel "${LIBRARY}"
                OUTPUT_FILE "${LISTING}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -d ${LIBRARY} failed")
endif()
set(fused "v?f(n)?m(add|sub|addsub|subadd)[0-9]*(p|s)(d|s)")
# VEX and EVEX instructions all carry a v prefix in Intel syntax; the few legacy mnemonics that
# begin with v (verr, verw, vmcall and the other virtual-machine instructions) are not among
# the vector ones matched here.
set(vex "v[a-z0-9]+(pd|ps|sd|ss|dq|q|d|b|w|128|256|x|y)")
# GNU objdump puts a tab after the address and a space after the mnemonic; llvm-objdump (what
# CMake finds with clang) pads the address with spaces before the tab and ends the mnemonic with
# a tab.
set(at "^ *[0-9a-f]+: *\t")
set(after "[ \t]")
file(STRINGS "${LISTING}" fused_lines REGEX "${at}${fused}(${after}|$)")
set(failures "")
if(fused_lines)
  list(GET fused_lines 0 example)
  string(APPEND failures "fused multiply-add instructions, for instance: ${example}\n")
endif()
file(STRINGS "${LISTING}" lines REGEX "^[0-9a-f]+ <[^>]+>:$|${at}${vex}(${after}|$)")
set(function "")
set(vex_functions "")
set(vex_count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-f]+ <([^>]+)>:$")
    set(function "${CMAKE_MATCH_1}")
  else()
    math(EXPR vex_count "${vex_count} + 1")
    if(NOT function IN_LIST vex_functions)
      list(APPEND vex_functions "${function}")
    endif()
  endif()
endforeach()
if(DEFINED VEX AND NOT VEX)
  if(vex_count GREATER 0)
    list(GET vex_functions 0 example)
    string(APPEND failures "${vex_count} VEX-encoded instructions, the first in ${example}\n")
  endif()
else()
  foreach(name IN LISTS vex_functions)
    if(NOT name MATCHES "^_Z+N8quillane12_GLOBAL__N_1")
      string(APPEND failures "VEX-encoded instructions in ${name}, outside the internal kernels\n")
    endif()
  endforeach()
endif()
string(REPLACE "," ";" registers "${REGISTERS}")
foreach(register IN LISTS registers)
  file(STRINGS "${LISTING}" uses REGEX "${at}v[a-z0-9]+${after}.*${register}[0-9]+" LIMIT_COUNT 1)
  if(NOT uses)
    string(APPEND failures "no instruction on a ${register} register\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${LIBRARY}:\n${failures}")
endif()
list(LENGTH vex_functions vex_function_count)
message(STATUS "${LIBRARY}: no fused multiply-add; ${vex_count} VEX-encoded instructions in "
               "${vex_function_count} internal functions; registers used: ${REGISTERS}")
