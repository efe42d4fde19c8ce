# 64-bit Windows with mingw-w64. Programs and tests run here under Wine (mingw-w64-common.cmake).
set(FITMARK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
