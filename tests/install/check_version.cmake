# Every place that carries the version must carry project(VERSION): the SONAME and file name
# of the built library, the generated version header, the pkg-config file, the CMake version
# file, the command's --version, and a Windows version resource where the source tree has one.
# Arguments: -DVERSION -DLIBRARY -DVERSION_HEADER -DPC_FILE -DCONFIG_VERSION_FILE -DCOMMAND
#            -DSOURCE_DIR [-DREADELF]
cmake_minimum_required(VERSION 3.25)

set(failures "")
macro(expect what actual wanted)
  if(NOT "${actual}" STREQUAL "${wanted}")
    string(APPEND failures "\n  ${what}: '${actual}', expected '${wanted}'")
  endif()
endmacro()

string(REPLACE "." ";" parts "${VERSION}")
list(GET parts 0 major)
list(GET parts 1 minor)
list(GET parts 2 patch)
list(GET parts 3 tweak)

file(READ "${VERSION_HEADER}" header)
foreach(name MAJOR MINOR PATCH TWEAK)
  string(REGEX MATCH "#define QUILLANE_VERSION_${name} ([0-9]+)" _ "${header}")
  string(TOLOWER "${name}" part)
  expect("QUILLANE_VERSION_${name}" "${CMAKE_MATCH_1}" "${${part}}")
endforeach()
string(REGEX MATCH "#define QUILLANE_VERSION_STRING \"([^\"]*)\"" _ "${header}")
expect("QUILLANE_VERSION_STRING" "${CMAKE_MATCH_1}" "${VERSION}")

file(READ "${PC_FILE}" pc)
string(REGEX MATCH "\nVersion: ([^\n]*)" _ "${pc}")
expect("quillane.pc Version" "${CMAKE_MATCH_1}" "${VERSION}")

set(PACKAGE_FIND_VERSION "${major}")
set(PACKAGE_FIND_VERSION_MAJOR "${major}")
include("${CONFIG_VERSION_FILE}")
expect("QuillaneConfigVersion PACKAGE_VERSION" "${PACKAGE_VERSION}" "${VERSION}")
expect("QuillaneConfigVersion compatible with ${major}" "${PACKAGE_VERSION_COMPATIBLE}" "TRUE")
math(EXPR next_major "${major} + 1")
set(PACKAGE_FIND_VERSION "${next_major}")
set(PACKAGE_FIND_VERSION_MAJOR "${next_major}")
include("${CONFIG_VERSION_FILE}")
expect("QuillaneConfigVersion compatible with ${next_major}" "${PACKAGE_VERSION_COMPATIBLE}" "FALSE")

get_filename_component(library_name "${LIBRARY}" NAME)
if(library_name MATCHES "\\.so")
  expect("library file name" "${library_name}" "libquillane.so.${VERSION}")
  if(READELF)
    execute_process(COMMAND "${READELF}" -d "${LIBRARY}" OUTPUT_VARIABLE dynamic)
    string(REGEX MATCH "Library soname: \\[([^]]*)\\]" _ "${dynamic}")
    expect("SONAME" "${CMAKE_MATCH_1}" "libquillane.so.${major}")
  endif()
endif()

if(COMMAND)
  execute_process(COMMAND "${COMMAND}" --version OUTPUT_VARIABLE said OUTPUT_STRIP_TRAILING_WHITESPACE)
  expect("quillane --version" "${said}" "quillane ${VERSION}")
endif()

# A Windows version resource takes its numbers from the project version: a template must not
# spell them out, a plain resource script must spell out these.
file(GLOB_RECURSE resources "${SOURCE_DIR}/src/*.rc" "${SOURCE_DIR}/src/*.rc.in")
foreach(resource IN LISTS resources)
  file(READ "${resource}" text)
  string(REGEX MATCHALL "(FILEVERSION|PRODUCTVERSION)[ \t]+[^\n]*" numeric "${text}")
  string(REGEX MATCHALL "\"(FileVersion|ProductVersion)\"[ \t]*,[ \t]*\"[^\"]*\"" strings "${text}")
  foreach(entry IN LISTS numeric strings)
    if(resource MATCHES "\\.in$")
      if(entry MATCHES "[0-9]+[.,][0-9]+[.,][0-9]+[.,][0-9]+")
        string(APPEND failures "\n  ${resource}: '${entry}' spells out a version")
      endif()
    else()
      string(REGEX REPLACE "[ \t\"]" "" digits "${entry}")
      if(NOT digits MATCHES "${major}[.,]${minor}[.,]${patch}[.,]${tweak}")
        string(APPEND failures "\n  ${resource}: '${entry}' is not ${VERSION}")
      endif()
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "version mismatch:${failures}")
endif()
message(STATUS "every version is ${VERSION}")
