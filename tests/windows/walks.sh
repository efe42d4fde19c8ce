#!/usr/bin/env bash
# The three windowed programs of the 64-bit Windows build walked as a user meets them, with Qt's real windows
# platform, under wine64 on an X server without a screen (Xvfb), in a Wine virtual desktop so that Wine draws the
# windows' frames and captions as Windows does, with the Liberation fonts that the layouts are drawn for:
#
# - Fitmark started beside charts.sbx, one cadet typed, Compute pressed, the results read and compared with what
#   fitmark-batch gives for the same cadet, Exit pressed; the workspace is gone afterwards;
# - Stowadd adding two files to a new archive, which stowbox then lists;
# - the class sheet opening the sample roster and exporting the class report, which pdftotext reads back.
#
# The driver is a Qt plugin (DriveWindows.cpp) loaded into the unchanged programs. Each window is pictured as
# Windows draws it into SHOTS (default build-win64/walk-shots/).
#
#   tests/windows/walks.sh BUILD_DIR [SHOTS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "$1")
shots=$(realpath -m "${2:-$build/walk-shots}")
qt=$("$root/scripts/qt-windows.sh" | tail -n 1)
version=$(sed -n 's/^project(Fitmark VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")

work=$build/walks
prefix=$build/walk-prefix
rm -rf "$work"
mkdir -p "$work/app" "$work/files" "$shots" "$prefix"
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# An X server of its own, on the first free display from :90.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
trap 'WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done
export DISPLAY=:$display

# The Wine session: every window in one virtual desktop of the X server's size, and the Liberation fonts.
windows() { sh "$root/cmake/toolchains/wine-run.sh" "$prefix" "$@"; }
windows wineboot
cp /usr/share/fonts/truetype/liberation2/*.ttf "$prefix/drive_c/windows/Fonts/"
windows reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
windows reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null

# The programs run from a folder of their own, beside the charts; Qt's libraries come through the Windows PATH and
# the driver through the plugin path.
for program in fitmark stowadd fitmark-class stowbox fitmark-batch; do cp "$build/bin/$program.exe" "$work/app/"; done
cp "$build/bin/charts.sbx" "$work/app/"
export FITMARK_WINE_DLL_DIRS=$qt/bin QT_PLUGIN_PATH
QT_PLUGIN_PATH=$(windows_path "$build/tests/windows/plugins")
walk() {
    local program=$1
    shift
    env QT_QPA_PLATFORM=windows QT_QPA_GENERIC_PLUGINS=drivewindows FITMARK_WALK_SHOTS="$(windows_path "$shots")" \
        timeout 180 sh "$root/cmake/toolchains/wine-run.sh" "$prefix" "$(windows_path "$work/app/$program.exe")" "$@" |
        tr -d '\r'
}

echo "== Fitmark grades one cadet"
cadet=F,10,2,5,200,40
printf 'name,gender,situps,pullups,pushups,run,jump\r\ncadet,%s\r\n' "$cadet" >"$work/roster.csv"
batch=$(windows "$(windows_path "$work/app/fitmark-batch.exe")" "$(windows_path "$work/app/charts.sbx")" \
    "$(windows_path "$work/roster.csv")" | tr -d '\r' | tail -n 1 | cut -d, -f3-)
echo "fitmark-batch: $batch"
fitmark=$(FITMARK_WALK_CADET=$cadet walk fitmark) || fail "Fitmark ended with an error: $fitmark"
echo "fitmark:       $fitmark"
[ "$fitmark" = "$batch" ] || fail "Fitmark's results are not fitmark-batch's"
[ ! -e "$work/app/tempchart" ] || fail "Fitmark left its workspace"

echo "== Stowadd adds two files to a new archive"
printf 'first\r\n' >"$work/files/first.txt"
printf 'second\r\n' >"$work/files/second.txt"
stowadd=$(cd "$work/files" && FITMARK_WALK_ARCHIVE="$(windows_path "$work/new.sbx")" \
    FITMARK_WALK_FILES="first.txt;second.txt" walk stowadd) || fail "Stowadd ended with an error: $stowadd"
echo "$stowadd"
listed=$(windows "$(windows_path "$work/app/stowbox.exe")" list "$(windows_path "$work/new.sbx")" | tr -d '\r')
echo "$listed"
grep -q "first.txt" <<<"$listed" && grep -q "second.txt" <<<"$listed" || fail "the archive lacks the files"

echo "== The class sheet exports the sample class's report"
cp "$root/data/sample-roster.csv" "$work/"
class=$(FITMARK_WALK_REPORT="$(windows_path "$work/report.pdf")" \
    walk fitmark-class "$(windows_path "$work/sample-roster.csv")") || fail "the class sheet ended with an error: $class"
echo "$class"
test -s "$work/report.pdf" || fail "no report"
first=$(sed -n '2p' "$work/sample-roster.csv" | cut -d, -f1)
pdftotext "$work/report.pdf" - | grep -qF "$first" || fail "the report lacks the cadet $first"
echo "report of $(pdfinfo "$work/report.pdf" | sed -n 's/^Pages: *//p') pages, with $first"

echo "Pictures of the walks: $(cd "$shots" && ls)"
echo "Fitmark $version, Stowadd and the class sheet walked under the windows platform."
