# Fails when a linked library contains a fused multiply-add (every product and sum is rounded on
# its own), and, with -DVEX=OFF, any VEX-encoded instruction (AVX and later: the 32-bit DLL is
# SSE2 only). Runs on ELF and PE files alike.
# Usage: cmake -DOBJDUMP=... -DLIBRARY=... -DLISTING=<file to write> [-DVEX=OFF]
#              -P check_vector_code.cmake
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
file(STRINGS "${LISTING}" fused_lines REGEX "^ *[0-9a-f]+:\t${fused}( |$)")
set(failures "")
if(fused_lines)
  list(GET fused_lines 0 example)
  string(APPEND failures "fused multiply-add instructions, for instance: ${example}\n")
endif()
if(DEFINED VEX AND NOT VEX)
  file(STRINGS "${LISTING}" vex_lines REGEX "^ *[0-9a-f]+:\t${vex}( |$)")
  if(vex_lines)
    list(GET vex_lines 0 example)
    list(LENGTH vex_lines count)
    string(APPEND failures "${count} VEX-encoded instructions, for instance: ${example}\n")
  endif()
endif()
if(failures)
  message(FATAL_ERROR "${LIBRARY}:\n${failures}")
endif()
message(STATUS "${LIBRARY}: no fused multiply-add")
