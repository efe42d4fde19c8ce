# 32-bit Windows with mingw-w64: compiled and linked only, since this machine runs no 32-bit Windows programs.
set(FITMARK_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
