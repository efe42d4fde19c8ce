# Shared by the mingw-w64 toolchain files: set FITMARK_MINGW_TRIPLE, then include this file.
# Builds the toolkit-free libraries, the command-line tools and their tests for Windows with Debian's
# mingw-w64 compilers (the posix thread model, which std::thread and GoogleTest need).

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

# The Qt programs are not cross-built; everything else is.
set(FITMARK_GUI OFF CACHE BOOL "Build the Qt programs (Fitmark, Stowadd) and their tests")
