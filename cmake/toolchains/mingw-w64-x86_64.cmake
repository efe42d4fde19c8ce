# 64-bit Windows with mingw-w64. Programs and tests run here under wine64, which CTest, test discovery and
# build-time steps use as the emulator, with a private Wine prefix in the build folder.
set(FITMARK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

set(FITMARK_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "The Wine prefix that runs this build's programs")
set(CMAKE_CROSSCOMPILING_EMULATOR /bin/sh ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${FITMARK_WINEPREFIX})
