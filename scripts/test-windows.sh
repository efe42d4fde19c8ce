#!/usr/bin/env bash
# Proves the Windows build of everything that does not need Qt: installs what is missing, cross-builds the
# libraries, command-line tools and tests for 64-bit Windows (build-win64) and 32-bit Windows (build-win32,
# compiled and linked only), runs the 64-bit test suite under wine64, and checks that stowbox writes the same
# archive bytes on Windows as on Linux and that each reads the other's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
win64=$root/build-win64
win32=$root/build-win32
toolchains=$root/cmake/toolchains

# A zone with summer time, so that a file's date must be converted to local time by its own date's rules.
export TZ=Europe/Berlin
# Wine takes the Windows code page from the locale: this one gives Windows-1252, which the tests' names are written
# for, and UTF-8 names on the disk, as the Linux programs write them.
export LC_ALL=C.UTF-8

# What the Windows build needs beyond scripts/deps.sh, installed when missing.
packages=(
    g++-mingw-w64-x86-64-posix  # the 64-bit Windows compiler (posix threads, for std::thread and GoogleTest)
    g++-mingw-w64-i686-posix    # the 32-bit Windows compiler
    wine64                      # runs the 64-bit programs and tests
    googletest                  # GoogleTest's sources, built here for Windows
    librsvg2-bin icoutils       # rsvg-convert and icotool draw the programs' icons
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Builds GoogleTest for Windows once per build folder and configures and builds the project against it.
build_windows() {
    local dir=$1 toolchain=$2
    local gtest=$dir/googletest
    if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
        cmake -S /usr/src/googletest -B "$gtest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest/install" -DBUILD_GMOCK=OFF >/dev/null
        cmake --build "$gtest" -j2 >/dev/null
        cmake --install "$gtest" >/dev/null
    fi
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DFITMARK_WERROR=ON -DFITMARK_GUI=OFF -DGTest_DIR="$gtest/install/lib/cmake/GTest" >/dev/null
    cmake --build "$dir" -j2
}

echo "== Windows x86_64 build"
build_windows "$win64" "$toolchains/mingw-w64-x86_64.cmake"
echo "== Windows i686 build (compiled and linked only)"
build_windows "$win32" "$toolchains/mingw-w64-i686.cmake"

# Windows programs run through the x86_64 build's emulator: wine64 with a private prefix in build-win64, kept
# between runs (its first start is the slow part) and one Wine session for all the programs of a run.
windows_run() { sh "$toolchains/wine-run.sh" "$win64/wineprefix" "$@"; }

echo "== Windows test suite under wine64"
# The first program of a Wine session boots it, which on a new prefix takes longer than listing a program's tests
# is given; the session is booted before the suite, and the suite's programs share it.
windows_run wineboot
# Now and then Wine's loader fails an assertion of the system's dynamic linker ("Inconsistency detected by ld.so")
# as a program ends, after its tests have passed; a failed test is therefore run once more before it counts.
ctest --test-dir "$win64" --output-on-failure -j2 --repeat until-pass:2

echo "== stowbox on Windows and on Linux: same archive bytes, each reads the other's"
linux_stowbox=$root/build/bin/stowbox
if [ ! -x "$linux_stowbox" ]; then
    cmake -S "$root" -B "$win64/linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFITMARK_GUI=OFF -DFITMARK_TESTS=OFF \
        >/dev/null
    cmake --build "$win64/linux" --target stowbox -j2 >/dev/null
    linux_stowbox=$win64/linux/bin/stowbox
fi
windows_stowbox() { windows_run "$win64/bin/stowbox.exe" "$@"; }
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }

work=$win64/roundtrip
rm -rf "$work"
mkdir -p "$work/files" "$work/from-windows" "$work/from-linux"
files=(situps_m.dat ladder.bin empty.txt "café.lst")
printf '0 0\r\n10 5\r\n' >"$work/files/situps_m.dat"
head -c 75100 /dev/urandom >"$work/files/ladder.bin" # 50,000 + 25,000 + 100 bytes through the copy ladder
: >"$work/files/empty.txt"
printf 'Windows-1252 name\r\n' >"$work/files/café.lst"
touch -d "2026-01-15 08:30:45" "$work/files/situps_m.dat"
touch -d "2026-07-04 23:59:59" "$work/files/ladder.bin" # summer time, one hour before midnight
touch -d "2000-02-29 00:00:00" "$work/files/empty.txt"
touch -d "2026-03-29 03:30:00" "$work/files/café.lst" # the first hour of summer time

windows_files=()
for f in "${files[@]}"; do windows_files+=("$(windows_path "$work/files/$f")"); done
"$linux_stowbox" add "$work/linux.sbx" "${files[@]/#/$work/files/}"
windows_stowbox add "$(windows_path "$work/windows.sbx")" "${windows_files[@]}"
cmp "$work/linux.sbx" "$work/windows.sbx"
echo "byte-identical: $(stat -c %s "$work/linux.sbx") bytes"

# The Windows stowbox extracts the Linux archive into a folder given "ending in \", and the other way round.
windows_stowbox extract "$(windows_path "$work/linux.sbx")" "$(windows_path "$work/from-linux")\\"
"$linux_stowbox" extract "$work/windows.sbx" "$work/from-windows/"
diff -r "$work/files" "$work/from-linux"
diff -r "$work/files" "$work/from-windows"
# Each prints the names in its own system's text: UTF-8 on Linux, the ANSI code page on Windows.
diff <("$linux_stowbox" list "$work/windows.sbx") \
    <(windows_stowbox list "$(windows_path "$work/linux.sbx")" | iconv -f WINDOWS-1252 -t UTF-8)
echo "each extracts and lists the other's archive"
