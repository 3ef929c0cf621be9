# Configures, builds and tests one Windows cross build with `ctest --build-and-test`, or
# reports "Windows tests skipped" when its tools are not installed.
# Usage: cmake -DSOURCE_DIR= -DBINARY_DIR= -DTOOLCHAIN= -DGENERATOR= -DREFERENCE_DUMP=
#              -P cross_build.cmake
include("${TOOLCHAIN}")
set(missing "")
foreach(tool IN ITEMS "${CMAKE_CXX_COMPILER}" "${CMAKE_RC_COMPILER}" "${CMAKE_OBJDUMP}" wine)
  find_program(found_${tool} NAMES "${tool}")
  if(NOT found_${tool})
    list(APPEND missing "${tool}")
  endif()
endforeach()
if(missing)
  message("Windows tests skipped: not installed: ${missing}")
  return()
endif()

file(MAKE_DIRECTORY "${BINARY_DIR}")
set(reference "${BINARY_DIR}/linux-results.txt")
execute_process(COMMAND "${REFERENCE_DUMP}" "${reference}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the Linux reference dump failed")
endif()

if(NOT DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  set(ENV{CMAKE_BUILD_PARALLEL_LEVEL} 4)
endif()
execute_process(
  COMMAND "${CMAKE_CTEST_COMMAND}" --build-and-test "${SOURCE_DIR}" "${BINARY_DIR}"
          --build-generator "${GENERATOR}"
          --build-noclean
          --build-options "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
                          -DQUILLANE_BUILD_TESTS=ON "-DQUILLANE_LINUX_REFERENCE=${reference}"
          --test-command "${CMAKE_CTEST_COMMAND}" --output-on-failure --timeout 300 -j 4
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the Windows tests in ${BINARY_DIR} failed")
endif()
