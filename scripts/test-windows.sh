#!/usr/bin/env bash
# Proves the Windows build: installs what is missing, cross-builds everything for 64-bit Windows (build-win64, the
# Qt programs against Qt built for Windows once, scripts/qt-windows.sh) and the libraries and command-line tools for
# 32-bit Windows (build-win32; its Qt programs too when the 32-bit Qt is built) with scripts/windows-build.sh, runs
# the 64-bit test suites under wine64 (the window tests with the offscreen platform), checks that stowbox writes the
# same archive bytes on Windows as on Linux and that each reads the other's, and walks the three windowed programs
# with the real windows platform on a screenless X server (tests/windows/walks.sh). When Wine's 32-bit half is
# installed (scripts/wine32.sh), the 32-bit build's suites and walks run under it too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
win64=$root/build-win64
toolchains=$root/cmake/toolchains

# A zone with summer time, so that a file's date must be converted to local time by its own date's rules.
export TZ=Europe/Berlin
# Wine takes the Windows code page from the locale: this one gives Windows-1252, which the tests' names are written
# for, and UTF-8 names on the disk, as the Linux programs write them.
export LC_ALL=C.UTF-8

# Installs what is missing, builds Qt for Windows once (cached) and both Windows builds.
"$root/scripts/windows-build.sh"

# Windows programs run through the x86_64 build's emulator: wine64 with a private prefix in build-win64, kept
# between runs (its first start is the slow part) and one Wine session for all the programs of a run.
windows_run() { sh "$toolchains/wine-run.sh" "$win64/wineprefix" "$@"; }

# Runs a Windows build's suite (ctest --test-dir BUILD). Now and then Wine fails a program of the suite that is
# not at fault: its loader fails an assertion of the system's dynamic linker as a program ends, after its tests
# have passed (the loader's message with no failed test before it), or, on a loaded machine, a test program never
# starts and prints nothing at all (a test program always prints its first line). A test that failed in one of
# those two ways, and only such a test, is run once more before it counts; any other failure counts at once.
loader_message='Inconsistency detected by ld.so'
windows_suite() {
    local build=$1 results=$1/suite-results.xml failed
    ctest --test-dir "$build" --output-on-failure -j2 --output-junit "$results" && return 0
    # The failed tests, each with whether Wine failed it, from CTest's JUnit report.
    failed=$(python3 - "$results" "$loader_message" <<'PY'
import sys, xml.etree.ElementTree as tree
for case in tree.parse(sys.argv[1]).getroot().iter("testcase"):
    if case.get("status") != "fail":
        continue
    output = "".join(part.text or "" for part in case.iter("system-out"))
    at_exit = sys.argv[2] in output and "[  FAILED  ]" not in output
    wine = at_exit or not output.strip()
    print(("wine" if wine else "failed") + " " + case.get("name"))
PY
)
    if [ -z "$failed" ] || grep -q '^failed ' <<<"$failed"; then
        echo "failed, and not by Wine: $(sed -n 's/^failed //p' <<<"$failed" | paste -sd' ')" >&2
        return 1
    fi
    echo "== Run once more, as Wine failed them (its loader, or a program that never started):" \
        "$(cut -d' ' -f2- <<<"$failed" | paste -sd' ')"
    ctest --test-dir "$build" --output-on-failure -j2 \
        -R "^($(cut -d' ' -f2- <<<"$failed" | sed 's/[][\.*^$+?(){}|]/\\&/g' | paste -sd'|'))\$"
}

echo "== Windows test suite under wine64"
# The first program of a Wine session boots it, which on a new prefix takes longer than listing a program's tests
# is given; the session is booted before the suite, and the suite's programs share it.
windows_run wineboot
windows_suite "$win64"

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
# Each prints the names as UTF-8, the program text of both systems.
diff <("$linux_stowbox" list "$work/windows.sbx") <(windows_stowbox list "$(windows_path "$work/linux.sbx")")
echo "each extracts and lists the other's archive"

echo "== The windowed programs walked under the windows platform"
"$root/tests/windows/walks.sh" "$win64"

# The 32-bit build has an emulator, and so a Wine prefix, only when Wine's 32-bit half is installed and runs.
win32=$root/build-win32
if /usr/lib/wine/wine --version >/dev/null 2>&1 && grep -q '^FITMARK_WINEPREFIX:' "$win32/CMakeCache.txt" 2>/dev/null; then
    echo "== 32-bit Windows test suite under Wine's 32-bit half"
    sh "$toolchains/wine-run.sh" "$win32/wineprefix" wineboot
    windows_suite "$win32"
    if [ -f "$win32/bin/fitmark.exe" ]; then
        echo "== The 32-bit windowed programs walked under the windows platform"
        "$root/tests/windows/walks.sh" "$win32"
    fi
else
    echo "== The 32-bit Windows suites are skipped: Wine's 32-bit half is not installed or does not run here" \
        "(scripts/wine32.sh adds it, or says why it cannot run)"
fi
