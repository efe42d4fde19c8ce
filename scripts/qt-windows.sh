#!/usr/bin/env bash
# Cross-builds Qt for Windows (64-bit, or 32-bit when asked) from Debian's own qt6-base source with Debian's mingw-w64 compilers, once,
# into a cache folder, and prints that folder's path on its last line. Debian's host Qt serves as the host tools
# (moc, rcc, uic), which only works while the target's version is the host's, so the version is read from the
# host package.
#
#   scripts/qt-windows.sh [win64|win32]            build when the cache is missing, then print its path
#   scripts/qt-windows.sh [win64|win32] --cached   print the path when the cache is complete or a ready build is
#                                                  taken, else fail; no build
#
# FITMARK_CACHE names the cache root (default ~/.cache/fitmark). The folder is keyed by Qt's version and a hash
# of this script's configuration, so a changed configuration builds anew beside the old one. A ready build of the
# same key (FITMARK_QT_READY, default ../shared/cache beside the project) is unpacked instead of building.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

arch=${1:-win64}
case $arch in
    win64) triple=x86_64-w64-mingw32 processor=x86_64 compiler=g++-mingw-w64-x86-64-posix ;;
    win32) triple=i686-w64-mingw32 processor=i686 compiler=g++-mingw-w64-i686-posix ;;
    *) echo "usage: $0 [win64|win32]" >&2; exit 2 ;;
esac
packages=(
    "$compiler"                 # the Windows compiler (posix threads)
    qt6-base-dev qt6-base-dev-tools  # the host Qt: its tools build the target's code
    dpkg-dev                    # dpkg-source unpacks the source package
)
"$root/scripts/deps.sh" "${packages[@]}" >&2

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)   # e.g. 6.4.2+dfsg-10
qt_version=${version%%+*}

# Only what the programs use: Core, Gui, Widgets, PrintSupport (the PDF writer and printing), Test, the windows
# and offscreen platforms, the Windows styles. Debian's source leaves out the Wintab headers, hence no tablet events.
config=(
    -release -shared -platform win32-g++
    -nomake examples -nomake tests
    -no-opengl -no-feature-vulkan -no-dbus -no-feature-sql -no-feature-network -no-feature-concurrent
    -no-feature-xml -no-feature-tabletevent
    -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -no-icu -no-fontconfig
)
key=$(printf '%s\n' "$version" "${config[@]}" | sha256sum | cut -c1-12)
cache=${FITMARK_CACHE:-$HOME/.cache/fitmark}
prefix=$cache/qt-$qt_version-$arch-$key
# One build at a time: a second copy waits for the first one's and then finds the cache.
mkdir -p "$cache"
exec 9>"$prefix.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

# A ready build of this very configuration (same version, arch and key), packed with a checksum beside it, is
# unpacked instead of building: FITMARK_QT_READY names its folder (default: the team's cache beside the project,
# ../shared/cache). A missing archive or a checksum that does not hold builds from source as before.
take_ready_build() {
    local ready=${FITMARK_QT_READY:-$root/../shared/cache}
    local name=qt-$qt_version-$arch-$key
    local archive=$ready/$name.tar.xz
    [ -f "$archive" ] && [ -f "$archive.sha256" ] || return 1
    local expected actual
    expected=$(cut -d' ' -f1 "$archive.sha256")
    actual=$(sha256sum "$archive" | cut -d' ' -f1)
    if [ "$expected" != "$actual" ]; then
        echo "The ready Qt build $archive does not match its checksum; building from source." >&2
        return 1
    fi
    local unpack=$cache/$name.unpack
    rm -rf "$unpack" "$prefix"
    mkdir -p "$unpack"
    tar -xJf "$archive" -C "$unpack" || { rm -rf "$unpack"; return 1; }
    [ -f "$unpack/$name/.complete" ] || { echo "The ready Qt build $archive is incomplete; building from source." >&2
        rm -rf "$unpack"; return 1; }
    mv "$unpack/$name" "$prefix"
    rmdir "$unpack"
    echo "Qt $qt_version for Windows ($arch) taken ready from $archive" >&2
}
if take_ready_build; then
    echo "$prefix"
    exit 0
fi
[ "${2:-}" != --cached ] || exit 1

# The source package with Debian's patches, and configured.
fetch_and_configure() {
    local src
    src=$("$root/scripts/debian-source.sh" "qt6-base=$version" "$work")

    cat >"$work/toolchain.cmake" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR $processor)
set(CMAKE_C_COMPILER $triple-gcc-posix)
set(CMAKE_CXX_COMPILER $triple-g++-posix)
set(CMAKE_RC_COMPILER $triple-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$triple)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN

    mkdir -p "$work/build"
    (cd "$work/build" && "$src/configure" -prefix "$prefix" "${config[@]}" -qt-host-path /usr \
        -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake) >"$work/configure.log" 2>&1 ||
        { tail -n 40 "$work/configure.log" >&2; exit 1; }
}

work=$cache/qt-$qt_version-$arch-$key.work
start=$(date +%s)
# A build that was cut short (its machine stopped) goes on where it stopped: the source and the configured build
# folder are kept until the install is complete.
if [ ! -f "$work/build/build.ninja" ]; then
    rm -rf "$work" "$prefix"
    fetch_and_configure
fi
cmake --build "$work/build" --parallel "$(nproc)" >>"$work/build.log" 2>&1 ||
    { grep -m5 -B2 -A10 'FAILED' "$work/build.log" >&2 || tail -n 40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >"$work/install.log" 2>&1
# The build's time, added up over the runs of a build that went on.
echo $(($(date +%s) - start)) >>"$work/run-seconds"
seconds=$(awk '{ s += $1 } END { print s }' "$work/run-seconds")
echo "Qt $qt_version for Windows ($arch) built in $((seconds / 60)) min $((seconds % 60)) s" >&2
echo "$seconds" >"$prefix/.build-seconds"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
