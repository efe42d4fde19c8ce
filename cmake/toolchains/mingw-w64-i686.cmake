# 32-bit Windows with mingw-w64. Programs and tests run here under Wine when its 32-bit half is installed
# (scripts/wine32.sh); without it the build is compiled and linked only (mingw-w64-common.cmake).
set(FITMARK_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
# 32-bit programs unwind exceptions with the DWARF-2 tables that each module registers at start, and a module
# registers them with libgcc_s_dw2-1.dll whenever that library is loaded, as Qt's libraries load it. A program with
# the unwinder linked in would then search its own empty list when it throws, find no handler, and end without a
# word: the programs share the one runtime that Qt loads (libgcc_s_dw2-1.dll, libstdc++-6.dll,
# libwinpthread-1.dll), so that one process has one unwinder.
set(FITMARK_MINGW_RUNTIME shared)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
