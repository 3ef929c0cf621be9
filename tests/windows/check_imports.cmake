# Fails when the DLL imports from anything but the system's own DLLs. Allowed: KERNEL32 (the
# Win32 base, every Windows has it), msvcrt (the system C library the mingw-w64 runtime builds
# on, present since Windows 95), and the Universal C runtime (ucrtbase and its
# api-ms-win-crt-* forwarders, part of Windows 10 and later) for a UCRT-based toolchain. The
# compiler's own runtime (libgcc_s_*, libstdc++-*, libwinpthread-*) is linked in statically and
# must never appear.
#
# The routines' sine, cosine and arc cosine must be the system C runtime's: each of sin, cos and
# acos must be imported from one of its DLLs (and so not linked in from the compiler's static
# libraries).
# Usage: cmake -DOBJDUMP=... -DDLL=... -P check_imports.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${OBJDUMP}" -p "${DLL}" OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
set(allowed "^(kernel32|msvcrt|ucrtbase|api-ms-win-crt-[a-z0-9-]+)\\.dll$")
set(bad "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "DLL Name: *" "" name "${line}")
  string(STRIP "${name}" name)
  string(TOLOWER "${name}" lower)
  message(STATUS "imports ${name}")
  if(NOT lower MATCHES "${allowed}")
    list(APPEND bad "${name}")
  endif()
endforeach()
if(NOT lines)
  message(FATAL_ERROR "no import table found in ${DLL}")
endif()
if(bad)
  message(FATAL_ERROR "${DLL} depends on non-system DLLs: ${bad}")
endif()

# Each import block: the DLL's name, a heading, then one "\t<rva>\t<hint>  <name>" per function.
set(c_runtime "^(msvcrt|ucrtbase|api-ms-win-crt-[a-z0-9-]+)\\.dll$")
string(REGEX MATCHALL "DLL Name: [^\n]+\n[^\n]*\n(\t[0-9a-f]+\t[^\n]*\n)*" blocks "${dump}")
set(from_c_runtime "")
foreach(block IN LISTS blocks)
  string(REGEX MATCH "^DLL Name: *([^\n]+)" name "${block}")
  string(STRIP "${CMAKE_MATCH_1}" name)
  string(TOLOWER "${name}" lower)
  if(NOT lower MATCHES "${c_runtime}")
    continue()
  endif()
  string(REGEX MATCHALL "\t[0-9a-f]+\t *[0-9]+ +[A-Za-z0-9_]+\n" entries "${block}")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^.* ([A-Za-z0-9_]+)\n$" "\\1" function "${entry}")
    list(APPEND from_c_runtime "${function}")
    set(dll_of_${function} "${name}")
  endforeach()
endforeach()
set(missing "")
foreach(function IN ITEMS sin cos acos)
  if(function IN_LIST from_c_runtime)
    message(STATUS "${function} from ${dll_of_${function}}")
  else()
    list(APPEND missing "${function}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${DLL} does not import from the system C runtime: ${missing}")
endif()
