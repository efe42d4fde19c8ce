#!/usr/bin/env bash
# The three windowed programs of the 64-bit Windows build walked as a user meets them, with Qt's real windows
# platform, under wine64 on an X server without a screen (Xvfb), in a Wine virtual desktop so that Wine draws the
# windows' frames and captions as Windows does, with the Liberation fonts that Fitmark's layouts are drawn for:
#
# - Fitmark started beside charts.sbx, About and View Chart opened and closed, one cadet typed, Compute pressed, the
#   results read and compared with what fitmark-batch gives for the same cadet, Exit pressed; the workspace is gone
#   afterwards;
# - Stowadd adding two files to a new archive, which stowbox then lists;
# - the class sheet opening the sample roster and exporting the class report, which pdftotext reads back.
#
# The driver is a Qt plugin (tests/install/DrivePrograms.cpp, the install tests' driver too) loaded into the
# unchanged programs. Each window is pictured as Windows draws it into SHOTS (default BUILD_DIR/walk-shots/).
# BUILD_DIR is a 64-bit build (build-win64) or a 32-bit one (build-win32, run through Wine's 32-bit half), with the
# Qt programs. FITMARK_WALK_SCREEN (default 1920x1080) is the screen's size, FITMARK_WALK_DPI (default 96; 120 and
# 144 are Windows' 125 % and 150 %) the DPI that Wine gives the programs; each window's size goes to
# SHOTS/window-sizes.txt.
#
#   tests/windows/walks.sh BUILD_DIR [SHOTS]
set -euo pipefail
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
root=$(cd "$(dirname "$0")/../.." && pwd)
# Wine's ANSI code page is Windows-1252 in this locale, and the Unix names of its files are UTF-8, so that a folder
# named outside that code page ("Łukasz") is made as its name says.
export LC_ALL=C.UTF-8
build=$(realpath "$1")
shots=$(realpath -m "${2:-$build/walk-shots}")
case $(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build/CMakeCache.txt") in
    *i686*) arch=win32 FITMARK_MINGW_TRIPLE=i686-w64-mingw32 ;;
    *) arch=win64 FITMARK_MINGW_TRIPLE=x86_64-w64-mingw32 ;;
esac
export FITMARK_MINGW_TRIPLE # wine-run.sh puts that compiler's runtime libraries on the Windows PATH
qt=$("$root/scripts/qt-windows.sh" "$arch" --cached) || fail "no Qt for Windows ($arch): scripts/qt-windows.sh $arch"
version=$(sed -n 's/^project(Fitmark VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
# How long one program may take for its walk, the first start of a new Wine session included.
walk_seconds=180
# By default a screen of today's usual size, on which the class sheet's window fits whole, at Windows' 100 %.
screen=${FITMARK_WALK_SCREEN:-1920x1080}
dpi=${FITMARK_WALK_DPI:-96}

# The programs run from C:\USB stick\Łukasz Fitmark, as from a download unzipped into a folder whose name the ANSI
# code page (Windows-1252 here) cannot hold, on files in C:\Grading; Wine's messages go to BUILD_DIR/walks/.
prefix=$build/walk-prefix
logs=$build/walks
app="$prefix/drive_c/USB stick/Łukasz Fitmark"
files=$prefix/drive_c/Grading
rm -rf "$logs" "$app" "$files"
mkdir -p "$logs" "$shots" "$prefix"
rm -f "$shots/window-sizes.txt"
# A path as Windows names it: on C: inside the prefix, else on Z:, Wine's drive for the whole Unix tree.
windows_path() {
    local path=$1
    case $path in
        "$prefix/drive_c/"*) path=C:/${path#"$prefix/drive_c/"} ;;
        *) path=Z:$path ;;
    esac
    echo "${path//\//\\}"
}
started=$SECONDS

# An X server of its own, on the first free display from :90. On every way out, the Wine session (all its
# programs) ends first, then the X server; both are waited for.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 "${screen}x24" -nolisten tcp >"$logs/xvfb.log" 2>&1 &
xvfb=$!
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
end_session() {
    WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
    WINEPREFIX=$prefix "$wineserver" -w 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
}
trap end_session EXIT
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done
[ -e "/tmp/.X11-unix/X$display" ] || fail "the X server did not start: $(cat "$logs/xvfb.log")"
export DISPLAY=:$display

# The Wine prefix: every window in one virtual desktop of the screen's size. The font folder gets Wine's own fonts
# (Tahoma, the system's dialog face, and Marlett, which draws the caption buttons), which Debian's Wine does not
# find in its data folder by itself, and the Liberation fonts, which stand in for the Windows fonts of the same
# widths. Wine's DPI is LogPixels, the user's and the machine's. The session that set this up ends, so that the
# walks' session starts with it.
windows() { sh "$root/cmake/toolchains/wine-run.sh" "$prefix" "$@"; }
windows wineboot
cp /usr/share/fonts/truetype/liberation2/*.ttf /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/"
windows reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
windows reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$screen" /f >/dev/null
for font in "Arial=Liberation Sans" "Times New Roman=Liberation Serif" "Courier New=Liberation Mono"; do
    windows reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${font%%=*}" /d "${font#*=}" /f >/dev/null
done
for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    windows reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
done
WINEPREFIX=$prefix "$wineserver" -k
WINEPREFIX=$prefix "$wineserver" -w

# The programs beside the charts; Qt's libraries come through the Windows PATH and the driver through the plugin
# path.
mkdir -p "$app" "$files"
for program in fitmark stowadd fitmark-class stowbox fitmark-batch; do cp "$build/bin/$program.exe" "$app/"; done
cp "$build/bin/charts.sbx" "$app/"
export FITMARK_WINE_DLL_DIRS=$qt/bin QT_PLUGIN_PATH
QT_PLUGIN_PATH=$(windows_path "$build/tests/install/plugins")
# walk PROGRAM [ARGUMENT...]: runs the program under the driver and prints what the driver prints; fails when the
# program fails, does not finish in time or the driver finds a fault. Wine's own messages go to
# walks/PROGRAM.log, shown on a failure.
walk() {
    local program=$1 status=0 output
    shift
    output=$(env QT_QPA_PLATFORM=windows QT_QPA_GENERIC_PLUGINS=driveprograms \
        FITMARK_DRIVE_SHOTS="$(windows_path "$shots")" timeout "$walk_seconds" \
        sh "$root/cmake/toolchains/wine-run.sh" "$prefix" "$(windows_path "$app/$program.exe")" "$@" \
        2>"$logs/$program.log" | tr -d '\r') || status=$?
    echo "$output"
    case $status in
        0) grep -q '^drive fault:' <<<"$output" || return 0 ;;
        124) echo "$program did not finish within $walk_seconds seconds" >&2 ;;
        *) echo "$program ended with status $status" >&2 ;;
    esac
    grep -v ':fixme:' "$logs/$program.log" | tail -n 20 >&2
    return 1
}

echo "== Fitmark grades one cadet"
cadet=F,39,29,23,135,64
printf 'name,gender,situps,pullups,pushups,run,jump\r\ncadet,%s\r\n' "$cadet" >"$files/roster.csv"
batch=$(windows "$(windows_path "$app/fitmark-batch.exe")" "$(windows_path "$app/charts.sbx")" \
    "$(windows_path "$files/roster.csv")" | tr -d '\r' | tail -n 1 | cut -d, -f3-)
echo "fitmark-batch: $batch"
fitmark=$(FITMARK_DRIVE_CADET=$cadet walk fitmark) || fail "Fitmark's walk: $fitmark"
echo "fitmark:       $fitmark"
[ "$fitmark" = "$batch" ] || fail "Fitmark's results are not fitmark-batch's"
[ ! -e "$app/tempchart" ] || fail "Fitmark left its workspace"

echo "== A second Fitmark brings the first one forward and ends"
# The first is held by the drive with its window minimised until the second has ended.
hold=$files/hold
FITMARK_DRIVE_CADET=$cadet FITMARK_DRIVE_HOLD=$(windows_path "$hold") walk fitmark >"$files/first.txt" &
first=$!
for _ in $(seq 240); do
    [ ! -e "$hold.held" ] || break
    sleep 0.5
done
[ -e "$hold.held" ] || fail "the first Fitmark was not held"
status=0
second=$(env QT_QPA_PLATFORM=windows QT_QPA_GENERIC_PLUGINS=driveprograms timeout "$walk_seconds" \
    sh "$root/cmake/toolchains/wine-run.sh" "$prefix" "$(windows_path "$app/fitmark.exe")" 2>>"$logs/second.log" |
    tr -d '\r') || status=$?
touch "$hold"
wait "$first" || fail "the first Fitmark's walk: $(cat "$files/first.txt")"
[ "$status" -eq 3 ] || fail "the second Fitmark ended with status $status, not 3 (already running)"
[ -z "$second" ] || fail "the second Fitmark said: $second"
grep -qx 'held window: restored' "$files/first.txt" || fail "the first Fitmark's window stayed minimised"
echo "the second Fitmark ended with status 3 and no message; the first one's window was restored"
rm "$hold" "$hold.held" "$files/first.txt"

echo "== Stowadd adds two files to a new archive"
printf 'first\r\n' >"$files/first.txt"
printf 'second\r\n' >"$files/second.txt"
stowadd=$(cd "$files" && FITMARK_DRIVE_ARCHIVE="$(windows_path "$files/new.sbx")" \
    FITMARK_DRIVE_FILES="first.txt;second.txt" walk stowadd) || fail "Stowadd's walk: $stowadd"
echo "$stowadd"
listed=$(windows "$(windows_path "$app/stowbox.exe")" list "$(windows_path "$files/new.sbx")" | tr -d '\r')
echo "$listed"
grep -q "^first.txt" <<<"$listed" && grep -q "^second.txt" <<<"$listed" || fail "the archive lacks the files"

echo "== The class sheet exports the sample class's report"
cp "$root/data/sample-roster.csv" "$files/"
class_name="Walk Flight"
class=$(cd "$files" && FITMARK_DRIVE_REPORT="$(windows_path "$files/report.pdf")" FITMARK_DRIVE_CLASS=$class_name \
    walk fitmark-class "$(windows_path "$files/sample-roster.csv")") || fail "the class sheet's walk: $class"
[ -z "$class" ] || echo "$class"
test -s "$files/report.pdf" || fail "no report"
first=$(sed -n '2p' "$files/sample-roster.csv" | cut -d, -f1)
report=$(pdftotext "$files/report.pdf" -)
grep -qF "$first" <<<"$report" || fail "the report lacks the cadet $first"
grep -qF "$class_name" <<<"$report" || fail "the report lacks the class name $class_name"
echo "report of $(pdfinfo "$files/report.pdf" | sed -n 's/^Pages: *//p') pages, for $class_name, with $first"

echo "Pictures of the walks in $shots: $(cd "$shots" && ls | tr '\n' ' ')"
# A window pictured again (each time it comes back in front, and in both Fitmark walks) is listed once.
awk '!seen[$0]++' "$shots/window-sizes.txt" >"$shots/window-sizes.new" && mv "$shots/window-sizes.new" "$shots/window-sizes.txt"
echo "Window sizes ($screen at $dpi DPI):"
cat "$shots/window-sizes.txt"
# The class sheet fits the screen whole at every DPI: its frame within the screen's room.
sed -n 's/^fitmark-class-frmClassSheet: frame \([0-9]*\)x\([0-9]*\), screen.s room \([0-9]*\)x\([0-9]*\),.*/\1 \2 \3 \4/p' \
    "$shots/window-sizes.txt" | {
    read -r width height roomWidth roomHeight || fail "the class sheet's size was not measured"
    [ "$width" -le "$roomWidth" ] && [ "$height" -le "$roomHeight" ] ||
        fail "the class sheet's frame ${width}x$height runs past the screen's room ${roomWidth}x$roomHeight"
}
echo "Fitmark $version, Stowadd and the class sheet ($arch) walked under the windows platform in $((SECONDS - started)) s."
