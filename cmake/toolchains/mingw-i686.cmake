# 32-bit Windows (i686) with Debian's mingw-w64 cross compilers.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(QUILLANE_MINGW_TRIPLET i686-w64-mingw32)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake")
