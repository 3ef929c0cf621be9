# Shared part of the mingw-w64 cross toolchains: include after setting QUILLANE_MINGW_TRIPLET
# and CMAKE_SYSTEM_PROCESSOR. The "win32" thread flavour of Debian's compilers is used: its C++
# runtime needs no winpthread, so -static-libgcc -static-libstdc++ leave the DLL depending on
# system DLLs only.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER "${QUILLANE_MINGW_TRIPLET}-gcc-win32")
set(CMAKE_CXX_COMPILER "${QUILLANE_MINGW_TRIPLET}-g++-win32")
set(CMAKE_RC_COMPILER "${QUILLANE_MINGW_TRIPLET}-windres")
set(CMAKE_OBJDUMP "${QUILLANE_MINGW_TRIPLET}-objdump" CACHE FILEPATH "objdump of the cross toolchain")

set(CMAKE_FIND_ROOT_PATH "/usr/${QUILLANE_MINGW_TRIPLET}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
