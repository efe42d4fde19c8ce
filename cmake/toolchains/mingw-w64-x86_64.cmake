# 64-bit Windows with mingw-w64. Programs and tests run here under wine64, which CTest, test discovery and
# build-time steps use as the emulator, with a private Wine prefix in the build folder.
set(FITMARK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

set(FITMARK_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "The Wine prefix that runs this build's programs")
# The Qt programs find Qt's libraries through the Windows PATH (wine-run.sh; Qt finds its plugins beside them), and the offscreen
# platform of the window tests finds fonts only in a folder it is given: the build fills fonts/ with the Liberation
# and DejaVu faces (cmake/WindowsBuild.cmake).
# Windows takes "/" in these paths as well as "\", which a shell would eat.
set(FITMARK_FONT_FOLDER ${CMAKE_BINARY_DIR}/fonts CACHE PATH "The fonts of the offscreen window tests")
set(FITMARK_WINE_ENVIRONMENT "QT_QPA_FONTDIR=Z:${FITMARK_FONT_FOLDER}")
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
    if(EXISTS ${prefix}/bin/Qt6Core.dll)
        list(APPEND FITMARK_WINE_ENVIRONMENT "FITMARK_WINE_DLL_DIRS=${prefix}/bin")
    endif()
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR
    /usr/bin/env ${FITMARK_WINE_ENVIRONMENT} /bin/sh ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${FITMARK_WINEPREFIX})
