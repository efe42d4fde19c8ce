#!/usr/bin/env bash
# Cross-builds the project for Windows, installing what is missing first:
#
#   scripts/windows-build.sh          64-bit Windows in build-win64, everything: the libraries, the command-line
#                                     tools, the Qt programs (against Qt built by scripts/qt-windows.sh, cached) and
#                                     every test; then 32-bit Windows in build-win32, the same, with the Qt programs
#                                     and their tests when the 32-bit Qt is built (scripts/qt-windows.sh win32) and
#                                     Wine's 32-bit half runs here (scripts/wine32.sh).
#                                     Both compile SQLite in for the class book (scripts/sqlite-amalgamation.sh,
#                                     cached)
#   scripts/windows-build.sh win64    the 64-bit build only
#
# Both builds are Release builds with warnings as errors, GoogleTest built for Windows once per build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
toolchains=$root/cmake/toolchains

# What the Windows build, its tests and its downloads need beyond scripts/deps.sh (which brings the Liberation and
# DejaVu fonts that the window tests draw with).
packages=(
    g++-mingw-w64-x86-64-posix  # the 64-bit Windows compiler (posix threads, for std::thread and GoogleTest)
    g++-mingw-w64-i686-posix    # the 32-bit Windows compiler
    wine64                      # runs the 64-bit programs and tests
    googletest                  # GoogleTest's sources, built here for Windows
    librsvg2-bin icoutils       # rsvg-convert and icotool draw the programs' icons
    binutils-mingw-w64-x86-64   # objdump reads which libraries a program loads, for the downloads
    nsis                        # makensis builds the installer
    zip unzip                   # the portable download
    xvfb                        # the walks: an X server without a screen
    fonts-wine                  # the walks: Wine's Tahoma and Marlett (the caption buttons) for the Wine prefix
)
"$root/scripts/deps.sh" "${packages[@]}" >&2

qt=$("$root/scripts/qt-windows.sh" | tail -n 1)
# SQLite for the class book, compiled into both builds from its amalgamation (made once, cached).
sqlite=$("$root/scripts/sqlite-amalgamation.sh" | tail -n 1)

# Builds GoogleTest for Windows once per build folder and configures and builds the project against it.
build_windows() {
    local dir=$1 toolchain=$2
    shift 2
    local gtest=$dir/googletest
    if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
        cmake -S /usr/src/googletest -B "$gtest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest/install" -DBUILD_GMOCK=OFF >/dev/null
        cmake --build "$gtest" -j2 >/dev/null
        cmake --install "$gtest" >/dev/null
    fi
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DFITMARK_WERROR=ON -DGTest_DIR="$gtest/install/lib/cmake/GTest" -DFITMARK_SQLITE_AMALGAMATION="$sqlite" "$@" \
        >/dev/null
    cmake --build "$dir" -j2 >&2
}

echo "== Windows x86_64 build, with the Qt programs (Qt: $qt)" >&2
build_windows "$root/build-win64" "$toolchains/mingw-w64-x86_64.cmake" -DFITMARK_GUI=ON -DCMAKE_PREFIX_PATH="$qt"
if [ "${1:-}" != win64 ]; then
    # The Qt programs' build runs two of its programs (Fitmark's pictures, charts.sbx), through Wine's 32-bit half.
    if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
        echo "== Windows i686 build, without the Qt programs (Wine's 32-bit half is not installed or does not run" \
            "here: scripts/wine32.sh)" >&2
        build_windows "$root/build-win32" "$toolchains/mingw-w64-i686.cmake" -DFITMARK_GUI=OFF
    elif qt32=$("$root/scripts/qt-windows.sh" win32 --cached); then
        echo "== Windows i686 build, with the Qt programs (Qt: $qt32)" >&2
        build_windows "$root/build-win32" "$toolchains/mingw-w64-i686.cmake" -DFITMARK_GUI=ON -DCMAKE_PREFIX_PATH="$qt32"
    else
        echo "== Windows i686 build, without the Qt programs (no 32-bit Qt: scripts/qt-windows.sh win32 builds it)" >&2
        build_windows "$root/build-win32" "$toolchains/mingw-w64-i686.cmake" -DFITMARK_GUI=OFF
    fi
fi
