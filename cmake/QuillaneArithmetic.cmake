# Results are defined to the last bit by the order of operations in the sources, so the
# compiler must round every operation on its own: no contraction into fused multiply-add,
# no reassociation, and SSE2 rather than the x87 stack on 32-bit x86. The flags are set on
# the targets (PRIVATE), so a consumer's own flags can never change the library's arithmetic.
include_guard(GLOBAL)

function(quillane_exact_arithmetic target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /fp:precise /fp:contract-)
    return()
  endif()
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
  # Emscripten's platform file names its processor x86, but WebAssembly has no x87 stack: its
  # f64 operations are IEEE double precision, each rounded on its own.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86|X86)$"
     AND NOT EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -msse2 -mfpmath=sse)
  endif()
endfunction()
