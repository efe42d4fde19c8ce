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

# Static runtime: every program runs on its own, with no compiler DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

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
