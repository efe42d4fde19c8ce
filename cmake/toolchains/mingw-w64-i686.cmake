# 32-bit Windows with mingw-w64. Programs and tests run here under Wine when its 32-bit half is installed
# (scripts/wine32.sh); without it the build is compiled and linked only (mingw-w64-common.cmake).
set(FITMARK_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
