# The Linux build drives the Windows tests: one test per target configures, builds and tests the
# cross build in this build tree (windows/win32, windows/win64), or is skipped with a message
# when the mingw-w64 compilers or Wine are missing. The Linux results of the host's cases go
# along, so the Windows host can count the last-bit differences.
add_executable(windows_reference_dump reference_dump.cpp)
target_link_libraries(windows_reference_dump PRIVATE quillane quillane_test_support)
target_compile_features(windows_reference_dump PRIVATE cxx_std_17)
target_include_directories(windows_reference_dump PRIVATE "${PROJECT_SOURCE_DIR}/src")
quillane_exact_arithmetic(windows_reference_dump)

foreach(target IN ITEMS win32 win64)
  if(target STREQUAL "win32")
    set(toolchain "${PROJECT_SOURCE_DIR}/cmake/toolchains/mingw-i686.cmake")
  else()
    set(toolchain "${PROJECT_SOURCE_DIR}/cmake/toolchains/mingw-x86_64.cmake")
  endif()
  add_test(NAME windows_${target}
    COMMAND "${CMAKE_COMMAND}"
            "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}"
            "-DBINARY_DIR=${CMAKE_CURRENT_BINARY_DIR}/${target}"
            "-DTOOLCHAIN=${toolchain}"
            "-DGENERATOR=${CMAKE_GENERATOR}"
            "-DREFERENCE_DUMP=$<TARGET_FILE:windows_reference_dump>"
            -P "${CMAKE_CURRENT_SOURCE_DIR}/cross_build.cmake")
  # Labelled so that the sanitizer and valgrind runs leave them out: the cross build is its own
  # MinGW build under Wine, the same whatever instruments the Linux build, and each Wine prefix
  # takes over a gigabyte of disk.
  set_tests_properties(windows_${target} PROPERTIES
    SKIP_REGULAR_EXPRESSION "Windows tests skipped" TIMEOUT 900 LABELS windows-cross)
endforeach()
