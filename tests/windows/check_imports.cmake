# Fails when the DLL imports from anything but the system's own DLLs. Allowed: KERNEL32 (the
# Win32 base, every Windows has it), msvcrt (the system C library the mingw-w64 runtime builds
# on, present since Windows 95), and the Universal C runtime (ucrtbase and its
# api-ms-win-crt-* forwarders, part of Windows 10 and later) for a UCRT-based toolchain. The
# compiler's own runtime (libgcc_s_*, libstdc++-*, libwinpthread-*) is linked in statically and
# must never appear.
# Usage: cmake -DOBJDUMP=... -DDLL=... -P check_imports.cmake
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
