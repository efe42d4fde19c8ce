# 64-bit Windows with mingw-w64. Programs and tests run here under wine64, which CTest,
# gtest_discover_tests and build-time steps use as the emulator, with a private prefix in the build folder.
set(FITMARK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

find_program(FITMARK_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(FITMARK_WINE64 NAMES wine64)
if(FITMARK_WINE64)
    set(FITMARK_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "The Wine prefix that runs this build's programs")
    set(CMAKE_CROSSCOMPILING_EMULATOR
        /usr/bin/env WINEPREFIX=${FITMARK_WINEPREFIX} WINEDEBUG=-all ${FITMARK_WINE64})
endif()
