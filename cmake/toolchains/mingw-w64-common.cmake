# Shared by the mingw-w64 toolchain files: set FITMARK_MINGW_TRIPLE, then include this file.
# Builds the libraries, the command-line tools and their tests for Windows with Debian's mingw-w64 compilers (the
# posix thread model, which std::thread and GoogleTest need); with a Qt built for Windows (scripts/qt-windows.sh)
# given as -DCMAKE_PREFIX_PATH=QT and -DFITMARK_GUI=ON, the Qt programs and their tests too.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${FITMARK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FITMARK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${FITMARK_MINGW_TRIPLE}-windres)

# Libraries and headers come only from the cross environment; build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${FITMARK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The compiler's runtime: linked in on 64-bit Windows, where every program then runs on its own; on 32-bit Windows
# the shared one, which the mingw-w64 toolchain files choose (FITMARK_MINGW_RUNTIME).
if(FITMARK_MINGW_RUNTIME STREQUAL "shared")
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-shared-libgcc")
else()
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

# In optimised builds GCC 12 reports overlaps in its own std::string copies that cannot happen (-Wrestrict,
# GCC bug 105329), in code that its Linux build may pass; warnings are errors.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

# Test lists are read when CTest runs, not at build time: the build never starts a Windows program,
# so a build without an emulator (32-bit) links its tests all the same.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# The Qt programs only with a Qt built for Windows. Its code generators (moc, rcc, uic) are the host's: Debian's Qt
# of the same version, whose CMake files live in the multiarch folder. Qt's own packages are searched in its prefix
# as well as in the cross environment.
set(FITMARK_GUI OFF CACHE BOOL "Build the Qt programs (Fitmark, Stowadd, the class sheet) and their tests")
set(QT_HOST_PATH /usr CACHE PATH "The host Qt whose tools build the Windows Qt programs")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "The host Qt's CMake packages")
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})

# Windows programs run here under Wine, which CTest, test discovery and build-time steps use as the emulator, with a
# private Wine prefix in the build folder: 64-bit ones always, 32-bit ones when Wine's 32-bit half (its loader
# /usr/lib/wine/wine, Debian's wine32:i386) is installed and runs: a Linux kernel built or booted without its
# IA-32 emulation runs no 32-bit program, Wine's loader included.
set(FITMARK_WINE_RUNS OFF)
if(FITMARK_MINGW_TRIPLE STREQUAL "x86_64-w64-mingw32")
    set(FITMARK_WINE_RUNS ON)
elseif(EXISTS /usr/lib/wine/wine)
    execute_process(COMMAND /usr/lib/wine/wine --version RESULT_VARIABLE wine32_status OUTPUT_QUIET ERROR_QUIET)
    if(wine32_status EQUAL 0)
        set(FITMARK_WINE_RUNS ON)
    endif()
endif()
if(FITMARK_WINE_RUNS)
    set(FITMARK_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "The Wine prefix that runs this build's programs")
    # The Qt programs find Qt's libraries through the Windows PATH (wine-run.sh; Qt finds its plugins beside them),
    # and the offscreen platform of the window tests finds fonts only in a folder it is given: the build fills fonts/
    # with the Liberation and DejaVu faces (cmake/WindowsPrograms.cmake).
    # Windows takes "/" in these paths as well as "\", which a shell would eat.
    set(FITMARK_FONT_FOLDER ${CMAKE_BINARY_DIR}/fonts CACHE PATH "The fonts of the offscreen window tests")
    set(FITMARK_WINE_ENVIRONMENT FITMARK_MINGW_TRIPLE=${FITMARK_MINGW_TRIPLE} "QT_QPA_FONTDIR=Z:${FITMARK_FONT_FOLDER}")
    foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
        if(EXISTS ${prefix}/bin/Qt6Core.dll)
            list(APPEND FITMARK_WINE_ENVIRONMENT "FITMARK_WINE_DLL_DIRS=${prefix}/bin")
        endif()
    endforeach()
    set(CMAKE_CROSSCOMPILING_EMULATOR
        /usr/bin/env ${FITMARK_WINE_ENVIRONMENT} /bin/sh ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${FITMARK_WINEPREFIX})
endif()
