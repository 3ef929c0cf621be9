# The module-definition file of a __stdcall DLL's import library for 32-bit x86: every
# function of HEADER declared "QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL name(arguments);"
# listed as name@N, N the bytes of its arguments (a double 8, anything else 4 on this target),
# the symbol a caller compiled against the header refers to. dlltool --kill-at then makes an
# import library that binds name@N to the DLL's undecorated export name.
# Usage: cmake -DHEADER= -DLIBRARY= -DOUTPUT= -P stdcall_import_definitions.cmake
file(READ "${HEADER}" text)
string(REGEX MATCHALL "QUILLANE_TOOLKIT_API int QUILLANE_TOOLKIT_CALL [a-z_]+\\([^;]*\\)" declarations "${text}")
set(def "LIBRARY ${LIBRARY}\nEXPORTS\n")
foreach(declaration IN LISTS declarations)
  string(REGEX MATCH "CALL ([a-z_]+)\\(([^)]*)\\)" _ "${declaration}")
  set(name "${CMAKE_MATCH_1}")
  string(REPLACE "," ";" arguments "${CMAKE_MATCH_2}")
  set(bytes 0)
  foreach(argument IN LISTS arguments)
    string(STRIP "${argument}" argument)
    if(argument MATCHES "^double [A-Za-z]+$")
      math(EXPR bytes "${bytes} + 8")
    else()
      math(EXPR bytes "${bytes} + 4")
    endif()
  endforeach()
  string(APPEND def "  ${name}@${bytes}\n")
endforeach()
file(WRITE "${OUTPUT}" "${def}")
