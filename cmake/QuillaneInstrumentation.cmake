# Instrumented builds, chosen by cache options:
#
#   QUILLANE_SANITIZE    address,undefined | address | undefined | thread | empty (none)
#   QUILLANE_FUZZ        builds the libFuzzer targets in fuzz/ (clang only) and compiles every
#                        target with libFuzzer's coverage instrumentation
#   QUILLANE_MEMCHECK    runs every test executable under valgrind memcheck (as the emulator
#                        of its tests), failing on any error or definite or indirect leak
#   QUILLANE_MALLOC_NEW  gives every test executable an operator new over malloc (on by default
#                        with any of the tools; the test helpers add it, tests/support)
#
# Included from the top-level CMakeLists.txt before any target exists: the flags become options
# of the project's top directory, so every target the project defines inherits them and
# nothing reaches a consumer's targets (as a subproject, the parent's directories are not ours).
#
# Why QUILLANE_MALLOC_NEW: the library's documented failure for a count that cannot be sized is
# std::bad_alloc from the array allocation. The sanitizer runtimes and valgrind replace operator
# new with one that aborts the process instead of throwing, so the tests of that failure could
# not run under them. The replacement (tests/support/malloc_new.cpp) keeps the standard
# behaviour: it throws for a size no heap can hold and otherwise takes the block from malloc,
# which the tools still track.
include_guard(GLOBAL)

set(QUILLANE_SANITIZE "" CACHE STRING
    "Sanitizers for every target of the project: address,undefined, address, undefined, thread or empty")
set_property(CACHE QUILLANE_SANITIZE PROPERTY STRINGS "" "address,undefined" "address" "undefined" "thread")
option(QUILLANE_FUZZ "Build the libFuzzer targets (clang), with coverage instrumentation on every target" OFF)
option(QUILLANE_MEMCHECK "Run every test executable under valgrind memcheck" OFF)
if(QUILLANE_SANITIZE OR QUILLANE_MEMCHECK)
  set(quillane_malloc_new_default ON)
else()
  set(quillane_malloc_new_default OFF)
endif()
option(QUILLANE_MALLOC_NEW "Give every test executable an operator new over malloc that throws std::bad_alloc (for sanitizer and valgrind runs)"
       ${quillane_malloc_new_default})

string(REPLACE "," ";" quillane_sanitizers "${QUILLANE_SANITIZE}")
foreach(sanitizer IN LISTS quillane_sanitizers)
  if(NOT sanitizer MATCHES "^(address|undefined|thread)$")
    message(FATAL_ERROR "QUILLANE_SANITIZE: unknown sanitizer '${sanitizer}'")
  endif()
endforeach()
if("thread" IN_LIST quillane_sanitizers AND "address" IN_LIST quillane_sanitizers)
  message(FATAL_ERROR "QUILLANE_SANITIZE: thread and address cannot be combined")
endif()
if((QUILLANE_SANITIZE OR QUILLANE_FUZZ) AND MSVC)
  message(FATAL_ERROR "QUILLANE_SANITIZE and QUILLANE_FUZZ need GCC or Clang")
endif()
if(QUILLANE_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "QUILLANE_FUZZ needs Clang (libFuzzer); configure with CMAKE_CXX_COMPILER=clang++")
endif()

if(QUILLANE_SANITIZE)
  # halt on the first finding of any kind: UBSan otherwise reports and carries on
  add_compile_options(-fsanitize=${QUILLANE_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${QUILLANE_SANITIZE})
endif()
if(QUILLANE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
# Clang links the sanitizer runtime into executables only; a shared library resolves its hooks
# from the executable at load time, so it must be allowed undefined symbols. The libraries ask
# for -z defs in their own link options, so the permission goes where the link rule puts it
# after them: beside -shared.
if((QUILLANE_SANITIZE OR QUILLANE_FUZZ) AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  foreach(language IN ITEMS C CXX)
    string(APPEND CMAKE_SHARED_LIBRARY_CREATE_${language}_FLAGS " -Wl,-z,undefs")
    string(APPEND CMAKE_SHARED_MODULE_CREATE_${language}_FLAGS " -Wl,-z,undefs")
  endforeach()
endif()

if(QUILLANE_MEMCHECK)
  find_program(QUILLANE_VALGRIND valgrind REQUIRED)
  # Every test runs through the emulator, gtest_discover_tests' listing included.
  set(CMAKE_CROSSCOMPILING_EMULATOR
      "${QUILLANE_VALGRIND}" --tool=memcheck --error-exitcode=1 --leak-check=full
      --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect
      "--suppressions=${PROJECT_SOURCE_DIR}/tests/support/valgrind.supp" --num-callers=30 --quiet)
endif()
