# Instrumented builds: sanitizers and libFuzzer coverage, applied target by target.
#
#   QUILLANE_SANITIZE    address,undefined | address | undefined | thread | empty (none)
#   QUILLANE_FUZZ        builds the libFuzzer targets in fuzz/ (clang only) and compiles every
#                        target with libFuzzer's coverage instrumentation
#   QUILLANE_MALLOC_NEW  gives every executable of the project an operator new over malloc
#
# quillane_instrument_targets() runs once the top-level directory has been processed (it is
# deferred) and adds the options to every target the project defines, in any directory, with
# PRIVATE scope: nothing reaches a consumer's targets or the global flags.
#
# Why QUILLANE_MALLOC_NEW: the library's documented failure for a count that cannot be sized is
# std::bad_alloc from the array allocation. The sanitizer runtimes and valgrind replace operator
# new with one that aborts the process instead of throwing, so the tests of that failure could
# not run under them. The replacement (tests/hardening/support/malloc_new.cpp) keeps the
# standard behaviour: it throws for a size no heap can hold and otherwise takes the block from
# malloc, which the tools still track.
include_guard(GLOBAL)

set(QUILLANE_SANITIZE "" CACHE STRING
    "Sanitizers for every target of the project: address,undefined, address, undefined, thread or empty")
set_property(CACHE QUILLANE_SANITIZE PROPERTY STRINGS "" "address,undefined" "address" "undefined" "thread")
option(QUILLANE_FUZZ "Build the libFuzzer targets (clang), with coverage instrumentation on every target" OFF)
if(QUILLANE_SANITIZE)
  set(_quillane_malloc_new_default ON)
else()
  set(_quillane_malloc_new_default OFF)
endif()
option(QUILLANE_MALLOC_NEW "Give every executable an operator new over malloc that throws std::bad_alloc (for sanitizer and valgrind runs)"
       ${_quillane_malloc_new_default})

set(_quillane_sanitizers "${QUILLANE_SANITIZE}")
string(REPLACE "," ";" _quillane_sanitizer_list "${_quillane_sanitizers}")
foreach(_sanitizer IN LISTS _quillane_sanitizer_list)
  if(NOT _sanitizer MATCHES "^(address|undefined|thread)$")
    message(FATAL_ERROR "QUILLANE_SANITIZE: unknown sanitizer '${_sanitizer}'")
  endif()
endforeach()
if("thread" IN_LIST _quillane_sanitizer_list AND "address" IN_LIST _quillane_sanitizer_list)
  message(FATAL_ERROR "QUILLANE_SANITIZE: thread and address cannot be combined")
endif()
if((QUILLANE_SANITIZE OR QUILLANE_FUZZ) AND MSVC)
  message(FATAL_ERROR "QUILLANE_SANITIZE and QUILLANE_FUZZ need GCC or Clang")
endif()
if(QUILLANE_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "QUILLANE_FUZZ needs Clang (libFuzzer); configure with CMAKE_CXX_COMPILER=clang++")
endif()

function(_quillane_targets_in dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    _quillane_targets_in("${subdirectory}" nested)
    list(APPEND targets ${nested})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(quillane_instrument_targets)
  set(compile_options)
  set(link_options)
  if(QUILLANE_SANITIZE)
    # halt on the first finding of any kind: UBSan otherwise reports and carries on
    list(APPEND compile_options -fsanitize=${QUILLANE_SANITIZE} -fno-sanitize-recover=all
         -fno-omit-frame-pointer)
    list(APPEND link_options -fsanitize=${QUILLANE_SANITIZE})
  endif()
  if(QUILLANE_FUZZ)
    list(APPEND compile_options -fsanitize=fuzzer-no-link)
  endif()

  _quillane_targets_in("${PROJECT_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY|STATIC_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    if(compile_options)
      target_compile_options(${target} PRIVATE ${compile_options})
    endif()
    if(link_options AND type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      target_link_options(${target} PRIVATE ${link_options})
    endif()
    # Clang links the sanitizer runtime into executables only; a shared library resolves its
    # hooks from the executable at load time, so it must be allowed undefined symbols.
    if((QUILLANE_SANITIZE OR QUILLANE_FUZZ) AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"
       AND type MATCHES "^(SHARED_LIBRARY|MODULE_LIBRARY)$")
      target_link_options(${target} PRIVATE "LINKER:-z,undefs")
    endif()
    if(QUILLANE_MALLOC_NEW AND type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/hardening/support/malloc_new.cpp")
    endif()
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL quillane_instrument_targets)
