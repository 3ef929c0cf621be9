# The many-series kernels, narrowest first: the one list that the build, the run-time selection
# (through the generated lane_kernel_list.inc) and the tests read. Each kernel is
# trend/lane_kernel_<instruction set>.cpp, and beside it the window kernel
# bands/window_kernel_<instruction set>.cpp (bands/window_kernels.h), compiled with its own
# options and chosen at run time where lane_kernels.cpp finds that the processor and the
# operating system support it (the function runs_<instruction set> there). No kernel is compiled for fused multiply-add: its
# products and sums are rounded one by one like the scalar solve's.
#
# quillane_lane_kernel(<instruction set> [X86_64] [OPTIONS <all compilers>...]
#                      [GNU_OPTIONS <GCC only>...] [REGISTER <register the code must use>])
# X86_64: built only for 64-bit x86 by GCC or clang. REGISTER: a register name (ymm, zmm)
# that the built library must contain, so that a compiler silently dropping the instruction set
# fails the vector-code tests.
set(quillane_lane_kernels "")
set(quillane_lane_kernel_registers "")
set(quillane_lane_kernel_list "")
function(quillane_lane_kernel name)
  cmake_parse_arguments(PARSE_ARGV 1 kernel "X86_64" "REGISTER" "OPTIONS;GNU_OPTIONS")
  if(kernel_X86_64 AND NOT (CMAKE_SIZEOF_VOID_P EQUAL 8 AND NOT MSVC
                            AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$"))
    return()
  endif()
  set(sources "${PROJECT_SOURCE_DIR}/src/trend/lane_kernel_${name}.cpp"
              "${PROJECT_SOURCE_DIR}/src/bands/window_kernel_${name}.cpp")
  set(options ${kernel_OPTIONS})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND options ${kernel_GNU_OPTIONS})
  endif()
  if(MINGW AND options)
    # The Windows x64 stack is only 16-byte aligned; let spilled wide vectors use unaligned
    # moves.
    list(APPEND options "-Wa,-muse-unaligned-vector-move")
  endif()
  target_sources(quillane_core PRIVATE ${sources})
  if(options)
    set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS "${options}")
  endif()
  set(quillane_lane_kernels ${quillane_lane_kernels} "${name}" PARENT_SCOPE)
  if(kernel_REGISTER)
    set(quillane_lane_kernel_registers ${quillane_lane_kernel_registers} ${kernel_REGISTER}
        PARENT_SCOPE)
  endif()
  set(quillane_lane_kernel_list "${quillane_lane_kernel_list}QUILLANE_LANE_KERNEL(${name})\n"
      PARENT_SCOPE)
endfunction()

quillane_lane_kernel(sse2)
quillane_lane_kernel(avx2 X86_64 OPTIONS -mavx2 -mno-fma REGISTER ymm)
# clang takes AVX-512 to imply FMA and drops -mavx512f again after -mno-fma, so only GCC is told
# -mno-fma here; with -ffp-contract=off neither compiler forms a fused multiply-add, which the
# vector-code test checks in the built libraries.
quillane_lane_kernel(avx512 X86_64 OPTIONS -mavx512f GNU_OPTIONS -mno-fma REGISTER zmm)

file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/src/trend/lane_kernel_list.inc"
     CONTENT "// Generated from src/trend/lane_kernels.cmake: the kernels built, narrowest first.\n${quillane_lane_kernel_list}")
target_include_directories(quillane_core PRIVATE "${PROJECT_BINARY_DIR}/src")
set(quillane_lane_kernels ${quillane_lane_kernels} CACHE INTERNAL "The lane kernels built")
# For the vector-code tests: the register classes the built libraries must use, comma-separated.
string(REPLACE ";" "," quillane_lane_kernel_registers "${quillane_lane_kernel_registers}")
set(quillane_lane_kernel_registers "${quillane_lane_kernel_registers}" CACHE INTERNAL
    "The register classes of the wider lane kernels")
