# Compares the built library's exported surface with the version script and the public header.
#
#   cmake -DLIBRARY=<path> -DMAP=<version script> -DHEADER=<public header> -DNM=<nm>
#         -DOBJDUMP=<objdump> -DSONAME=<expected> -DFILE_NAME=<expected>
#         [-DEXPECTED=<a,b,...>] [-DPREFIX=<prefix>] [-DPLANNED=<a,b,...>]
#         [-DAPI_MACRO=QUILLANE_API] [-DCALL_MACRO=QUILLANE_CALL] -P check_exports.cmake
#
# Fails on any name the library defines in its dynamic symbol table that the script does not
# list (the C++ runtime's own symbols included), on any listed name it does not define or does
# not define as code, when the header's exported declarations (API_MACRO <type> CALL_MACRO
# name) name a different set, on a SONAME or file name other than the expected ones, when
# EXPECTED is given and the listed names are not exactly those, and when PREFIX is given and a
# listed name does not begin with it. PLANNED names are declared by the header ahead of the
# library and must not be exported yet.
cmake_minimum_required(VERSION 3.25)

foreach(variable LIBRARY MAP HEADER NM OBJDUMP SONAME FILE_NAME)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_exports.cmake needs -D${variable}=...")
  endif()
endforeach()

set(failures "")
# Name lists arrive separated by commas.
foreach(variable EXPECTED PLANNED)
  if(DEFINED ${variable})
    string(REPLACE "," ";" ${variable} "${${variable}}")
  endif()
endforeach()
if(NOT DEFINED API_MACRO)
  set(API_MACRO QUILLANE_API)
endif()
if(NOT DEFINED CALL_MACRO)
  set(CALL_MACRO QUILLANE_CALL)
endif()

# The names between "global:" and "local:" of the version script.
file(READ "${MAP}" map_text)
string(REGEX REPLACE "/\\*([^*]|\\*[^/])*\\*/" "" map_text "${map_text}")
if(NOT map_text MATCHES "global:(.*)local:")
  message(FATAL_ERROR "${MAP}: no global: ... local: section")
endif()
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" listed "${CMAKE_MATCH_1}")
list(SORT listed)

# The routines the header exports.
file(STRINGS "${HEADER}" header_lines REGEX "${API_MACRO} .*[ *]${CALL_MACRO} [A-Za-z0-9_]+\\(")
set(declared "")
foreach(line IN LISTS header_lines)
  string(REGEX REPLACE ".*${CALL_MACRO} ([A-Za-z0-9_]+)\\(.*" "\\1" name "${line}")
  if(NOT name IN_LIST PLANNED)
    list(APPEND declared "${name}")
  endif()
endforeach()
list(SORT declared)
if(NOT declared STREQUAL listed)
  string(APPEND failures "header declares [${declared}] but the version script lists [${listed}]\n")
endif()
foreach(name IN LISTS PLANNED)
  if(name IN_LIST listed)
    string(APPEND failures "${name} is listed but still named as planned\n")
  endif()
endforeach()
if(DEFINED EXPECTED)
  list(SORT EXPECTED)
  if(NOT listed STREQUAL EXPECTED)
    string(APPEND failures "the version script lists [${listed}], not exactly [${EXPECTED}]\n")
  endif()
endif()
if(DEFINED PREFIX)
  foreach(name IN LISTS listed)
    string(FIND "${name}" "${PREFIX}" at)
    if(NOT at EQUAL 0)
      string(APPEND failures "${name} does not begin with ${PREFIX}\n")
    endif()
  endforeach()
endif()

# The defined dynamic symbols: "<value> <type> <name>".
execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}"
                OUTPUT_VARIABLE nm_output RESULT_VARIABLE nm_result)
if(NOT nm_result EQUAL 0)
  message(FATAL_ERROR "${NM} -D --defined-only ${LIBRARY} failed: ${nm_result}")
endif()
string(REPLACE "\n" ";" nm_lines "${nm_output}")
set(defined "")
foreach(line IN LISTS nm_lines)
  if(line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) (.+)$")
    set(type "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    list(APPEND defined "${name}")
    if(name IN_LIST listed AND NOT type STREQUAL "T")
      string(APPEND failures "${name} is exported with symbol type ${type}, not as code (T)\n")
    endif()
  endif()
endforeach()
foreach(name IN LISTS defined)
  if(NOT name IN_LIST listed)
    string(APPEND failures "exported but not listed: ${name}\n")
  endif()
endforeach()
foreach(name IN LISTS listed)
  if(NOT name IN_LIST defined)
    string(APPEND failures "listed but not exported: ${name}\n")
  endif()
endforeach()

execute_process(COMMAND "${OBJDUMP}" -p "${LIBRARY}" OUTPUT_VARIABLE headers
                RESULT_VARIABLE objdump_result)
if(NOT objdump_result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${LIBRARY} failed: ${objdump_result}")
endif()
if(NOT headers MATCHES "SONAME +([^\n]+)")
  string(APPEND failures "no SONAME\n")
elseif(NOT CMAKE_MATCH_1 STREQUAL SONAME)
  string(APPEND failures "SONAME is ${CMAKE_MATCH_1}, not ${SONAME}\n")
endif()

get_filename_component(file_name "${LIBRARY}" NAME)
if(NOT file_name STREQUAL FILE_NAME)
  string(APPEND failures "library file is ${file_name}, not ${FILE_NAME}\n")
endif()

if(failures)
  message(FATAL_ERROR "Exported surface of ${LIBRARY}:\n${failures}")
endif()
list(LENGTH listed count)
message(STATUS "${count} exports, as listed: ${listed}; SONAME ${SONAME}")
