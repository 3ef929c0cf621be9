# The Windows host, cross-built with the library's toolchain and run under Wine from the
# directory that holds Quillane.dll. Every run uses the Wine prefix of this build tree, set up
# once by the windows_wine_prefix fixture.
find_program(QUILLANE_WINE NAMES wine REQUIRED)
find_program(QUILLANE_WINESERVER NAMES wineserver
             PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(QUILLANE_WINESERVER NAMES wineserver)
set(QUILLANE_WINE_PREFIX "${PROJECT_BINARY_DIR}/wine-prefix")
# No debug channels, no Mono/Gecko installers (their dialogs would wait for a display), and
# no display at all.
set(QUILLANE_WINE_ENVIRONMENT
  "WINEPREFIX=${QUILLANE_WINE_PREFIX}" "WINEDEBUG=-all" "WINEDLLOVERRIDES=mscoree,mshtml="
  "DISPLAY=")

set(host_sources host_main.cpp exports_check.cpp stack_check.cpp cases_check.cpp
    memory_check.cpp version_check.cpp toolkit_check.cpp)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  enable_language(ASM)
  list(APPEND host_sources stack_thunk_i686.S)
endif()
add_executable(quillane_windows_host ${host_sources})
target_compile_features(quillane_windows_host PRIVATE cxx_std_17)
get_property(export_tables GLOBAL PROPERTY QUILLANE_EXPORT_TABLE_DIR)
target_include_directories(quillane_windows_host PRIVATE
  "${CMAKE_CURRENT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/include" "${PROJECT_BINARY_DIR}/include"
  "${export_tables}")
target_link_libraries(quillane_windows_host PRIVATE quillane_test_support version)
target_link_options(quillane_windows_host PRIVATE -static-libgcc -static-libstdc++)
quillane_exact_arithmetic(quillane_windows_host)
set_target_properties(quillane_windows_host PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
# The host loads the DLL at run time; build it first.
add_dependencies(quillane_windows_host quillane quillane_toolkit)

add_test(NAME windows_wine_prefix
  COMMAND "${CMAKE_COMMAND}" "-DWINE=${QUILLANE_WINE}" "-DWINESERVER=${QUILLANE_WINESERVER}"
          "-DPREFIX=${QUILLANE_WINE_PREFIX}" -P "${CMAKE_CURRENT_SOURCE_DIR}/wine_prefix.cmake")
set_tests_properties(windows_wine_prefix PROPERTIES
  FIXTURES_SETUP quillane_wine ENVIRONMENT "${QUILLANE_WINE_ENVIRONMENT}" TIMEOUT 300)

set(reference_argument "")
if(QUILLANE_LINUX_REFERENCE)
  set(reference_argument "${QUILLANE_LINUX_REFERENCE}")
endif()
foreach(check IN ITEMS exports stack cases out-of-memory version)
  set(arguments "")
  if(check STREQUAL "cases")
    set(arguments "${reference_argument}")
  endif()
  add_test(NAME windows_host_${check}
    COMMAND "${QUILLANE_WINE}" "$<TARGET_FILE:quillane_windows_host>" ${check} Quillane.dll
            ${arguments}
    WORKING_DIRECTORY "$<TARGET_FILE_DIR:quillane>")
  set_tests_properties(windows_host_${check} PROPERTIES
    FIXTURES_REQUIRED quillane_wine ENVIRONMENT "${QUILLANE_WINE_ENVIRONMENT}" TIMEOUT 120)
endforeach()

add_test(NAME windows_host_toolkit
  COMMAND "${QUILLANE_WINE}" "$<TARGET_FILE:quillane_windows_host>" toolkit QuillaneToolkit.dll
          Quillane.dll
  WORKING_DIRECTORY "$<TARGET_FILE_DIR:quillane>")
set_tests_properties(windows_host_toolkit PROPERTIES
  FIXTURES_REQUIRED quillane_wine ENVIRONMENT "${QUILLANE_WINE_ENVIRONMENT}" TIMEOUT 120)

# A program linked against the build tree's import library with the header, as a host builds
# one (no run-time lookup): the import library binds the header's names (name@N on 32-bit x86)
# to the DLL's plain exports.
add_executable(quillane_toolkit_linked_consumer linked_consumer.c)
target_link_libraries(quillane_toolkit_linked_consumer PRIVATE quillane_toolkit)
target_link_options(quillane_toolkit_linked_consumer PRIVATE -static-libgcc)
set_target_properties(quillane_toolkit_linked_consumer PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
add_test(NAME windows_toolkit_linked_consumer
  COMMAND "${QUILLANE_WINE}" "$<TARGET_FILE:quillane_toolkit_linked_consumer>"
  WORKING_DIRECTORY "$<TARGET_FILE_DIR:quillane>")
set_tests_properties(windows_toolkit_linked_consumer PROPERTIES
  FIXTURES_REQUIRED quillane_wine ENVIRONMENT "${QUILLANE_WINE_ENVIRONMENT}" TIMEOUT 120
  PASS_REGULAR_EXPRESSION "every call as documented")

# The DLL depends on system DLLs only: the compiler's runtime is linked in; sin, cos and acos
# are the system C runtime's.
add_test(NAME windows_imports
  COMMAND "${CMAKE_COMMAND}" "-DOBJDUMP=${CMAKE_OBJDUMP}" "-DDLL=$<TARGET_FILE:quillane>"
          -P "${CMAKE_CURRENT_SOURCE_DIR}/check_imports.cmake")
add_test(NAME windows_toolkit_imports
  COMMAND "${CMAKE_COMMAND}" "-DOBJDUMP=${CMAKE_OBJDUMP}" "-DDLL=$<TARGET_FILE:quillane_toolkit>"
          -P "${CMAKE_CURRENT_SOURCE_DIR}/check_imports.cmake")

# The whole linked DLL, static runtime code included, does its arithmetic in SSE2 registers:
# the rule on 32-bit x86, and on both targets the proof that no x87 sine or cosine of the
# compiler's static libraries got in.
add_test(NAME windows_sse2_only
  COMMAND "${CMAKE_COMMAND}" "-DOBJDUMP=${CMAKE_OBJDUMP}" "-DDLL=$<TARGET_FILE:quillane>"
          "-DLISTING=${CMAKE_CURRENT_BINARY_DIR}/Quillane.dll.listing"
          -P "${CMAKE_CURRENT_SOURCE_DIR}/check_sse2_only.cmake")
add_test(NAME windows_toolkit_sse2_only
  COMMAND "${CMAKE_COMMAND}" "-DOBJDUMP=${CMAKE_OBJDUMP}" "-DDLL=$<TARGET_FILE:quillane_toolkit>"
          "-DLISTING=${CMAKE_CURRENT_BINARY_DIR}/QuillaneToolkit.dll.listing"
          -P "${CMAKE_CURRENT_SOURCE_DIR}/check_sse2_only.cmake")

# Neither DLL holds a fused multiply-add; the 32-bit ones hold no AVX either (the 64-bit DLLs
# have the AVX2 and AVX-512F kernels, chosen at run time, and must use their registers).
foreach(library IN ITEMS quillane quillane_toolkit)
  set(vex_argument "-DREGISTERS=${quillane_lane_kernel_registers}")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(vex_argument "-DVEX=OFF")
  endif()
  add_test(NAME windows_${library}_vector_code
    COMMAND "${CMAKE_COMMAND}" "-DOBJDUMP=${CMAKE_OBJDUMP}" "-DLIBRARY=$<TARGET_FILE:${library}>"
            "-DLISTING=${CMAKE_CURRENT_BINARY_DIR}/${library}.vector.listing" ${vex_argument}
            -P "${CMAKE_CURRENT_SOURCE_DIR}/check_vector_code.cmake")
endforeach()
