#!/usr/bin/env bash
# The Windows downloads as a user meets them, under Wine in a new Wine prefix of their own.
#
# The installer: installed silently (/S) for all users (the default for an administrator, which Wine's user is) and
# then for the current user only (/CurrentUser); each time the Start-menu entries, the .sbx file type and the entry
# in the list of installed programs are checked, every program is started from the install folder (with no other
# folder on the Windows PATH, so the libraries it brings must be enough), and the uninstaller run silently must leave
# the prefix's files and registry as they were before. Installed for all users, in Program Files, which a standard
# user cannot write, Fitmark grades a cadet as fitmark-batch does, with its workspace in the user's temporary folder.
#
# The portable zip: unpacked into a folder of its own (a USB stick, say), it holds the programs, the tools, the
# charts, the sample roster and Qt's plugins; every program starts from there with nothing else on the Windows
# PATH, and Fitmark grades the cadet there and leaves no workspace behind.
#
#   tests/windows/installer.sh SETUP.exe ZIP DRIVER_PLUGIN
#
# DRIVER_PLUGIN is BUILD/tests/install/plugins/generic/libdriveprograms.dll (tests/install/DrivePrograms.cpp) of the
# downloads' build, which Qt loads into the unchanged Fitmark to grade the cadet. The 32-bit downloads
# (fitmark-VERSION-win32-setup.exe) are tried in a 32-bit Wine prefix, as on 32-bit Windows, and the 32-bit
# installer must first refuse, with an error and without a change, in a 64-bit one.
set -euo pipefail
# Wine's ANSI code page is Windows-1252 in this locale, and the Unix names of its files are UTF-8, so that a folder
# named outside that code page ("Łukasz") is made as its name says.
export LC_ALL=C.UTF-8
setup=$(realpath "$1")
zip=$(realpath "$2")
plugin=$(realpath "$3")
root=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^project(Fitmark VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
arch=win64
[[ $(basename "$setup") != *-win32-setup.exe ]] || arch=win32
qt=$("$root/scripts/qt-windows.sh" "$arch" --cached)

if [ "$arch" = win32 ]; then
    echo "== The 32-bit installer on 64-bit Windows"
    refused=$(mktemp -d /tmp/fitmark-setup-XXXXXX)
    WINEARCH=win64 sh "$root/cmake/toolchains/wine-run.sh" "$refused" wineboot
    cp "$setup" "$refused/drive_c/fitmark-setup.exe"
    status=0
    WINEARCH=win64 sh "$root/cmake/toolchains/wine-run.sh" "$refused" 'C:\fitmark-setup.exe' /S || status=$?
    programs=$(find "$refused/drive_c" -iname fitmark.exe | head -n 1)
    WINEPREFIX=$refused /usr/lib/wine/wineserver -k 2>/dev/null || true
    rm -rf "$refused"
    [ "$status" -ne 0 ] || { echo "FAILED: the 32-bit installer installed on 64-bit Windows" >&2; exit 1; }
    [ -z "$programs" ] || { echo "FAILED: the 32-bit installer refused but left $programs" >&2; exit 1; }
    echo "refused with exit code $status, nothing installed"
    # The rest of the run is on 32-bit Windows.
    export WINEARCH=win32
fi

prefix=$(mktemp -d /tmp/fitmark-setup-XXXXXX)
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
trap 'chmod -R u+w "$prefix"; WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
# A folder that a standard user cannot write, as Program Files, is made read-only here. When this runs as root,
# every Windows program and Wine's server, which makes the programs' files, run without root's right to write it
# all the same (CAP_DAC_OVERRIDE).
as_standard_user=()
[ "$(id -u)" -ne 0 ] || as_standard_user=(setpriv --bounding-set=-dac_override)
windows() { "${as_standard_user[@]}" sh "$root/cmake/toolchains/wine-run.sh" "$prefix" "$@"; }
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
# A registry value as "reg query" shows it, or nothing when the key or value is missing.
registry_value() { windows reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
registry_default() { windows reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_[A-Z_]* *//p'; }
# The files of the prefix, without those that Wine itself changes as it runs.
prefix_files() {
    (cd "$prefix/drive_c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -print | sort)
}

# Every program of the Windows folder (a Windows path) answers --version from there.
check_programs_start() {
    local program answer
    for program in fitmark stowadd fitmark-class stowbox fitmark-batch; do
        answer=$(windows "$1\\$program.exe" --version | tr -d '\r')
        echo "$program.exe --version: $answer"
        [ "$answer" = "$program $version" ] || fail "$program.exe did not start from $1"
    done
}

# drive PROGRAM FOLDER [ARGUMENT...]: runs the program of the Windows folder (a Windows path) under the drive
# (tests/install/DrivePrograms.cpp, told what to do by the exported FITMARK_DRIVE_ variables) and prints what it
# prints. Qt loads the driver and the offscreen platform from a folder of the prefix that goes afterwards, and the
# Qt Test library that the driver needs comes from there through the Windows PATH.
drive() {
    local program=$1 folder=$2 plugins=$prefix/drive_c/driver-plugins status=0
    shift 2
    mkdir -p "$plugins/generic" "$plugins/platforms" "$plugins/libraries"
    cp "$plugin" "$plugins/generic/"
    cp "$qt/plugins/platforms/qoffscreen.dll" "$plugins/platforms/"
    cp "$qt/bin/Qt6Test.dll" "$plugins/libraries/"
    (
        export QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH='C:\driver-plugins' QT_QPA_GENERIC_PLUGINS=driveprograms \
            WINEPATH='C:\driver-plugins\libraries'
        cd "$prefix/drive_c"
        timeout 120 "${as_standard_user[@]}" sh "$root/cmake/toolchains/wine-run.sh" "$prefix" \
            "$folder\\$program.exe" "$@" | tr -d '\r'
    ) || status=$?
    rm -rf "$plugins"
    return "$status"
}

# Fitmark of the Windows folder grades one cadet as the folder's fitmark-batch does, and ends through its clean-up.
# With --read-only, the folder is made read-only for the run.
check_fitmark_grades() {
    local read_only=false
    [ "$1" != --read-only ] || { read_only=true; shift; }
    local folder=$1 unix_folder batch fitmark
    unix_folder=$(windows winepath -u "$folder" | tr -d '\r')
    export FITMARK_DRIVE_CADET=F,10,2,5,200,40
    printf 'name,gender,situps,pullups,pushups,run,jump\r\ncadet,%s\r\n' "$FITMARK_DRIVE_CADET" \
        >"$prefix/drive_c/roster.csv"
    batch=$(windows "$folder\\fitmark-batch.exe" "$folder\\charts.sbx" 'C:\roster.csv' | tail -n 1 | tr -d '\r' |
        cut -d, -f3-)
    rm "$prefix/drive_c/roster.csv"
    echo "fitmark-batch: $batch"
    ! $read_only || chmod -R a-w "$unix_folder"
    fitmark=$(drive fitmark "$folder") || fail "fitmark ended with an error"
    chmod -R u+w "$unix_folder"
    echo "fitmark:       $fitmark"
    [ "$fitmark" = "$batch" ] || fail "Fitmark's results are not fitmark-batch's"
    [ -z "$(find "$unix_folder" -name tempchart)" ] || fail "the workspace stayed in $folder"
}

windows wineboot
cp "$setup" "$prefix/drive_c/fitmark-setup.exe"
# The user's own programs folder, which Windows has and a new Wine prefix does not yet.
for local in "$prefix"/drive_c/users/*/AppData/Local; do mkdir -p "$local/Programs"; done
# A command line as the registry holds it, "PROGRAM" ARGUMENT... (the program quoted when it holds a space), split
# into the array command_line as Windows splits it, without a shell reading the registry's text.
read_command_line() {
    local line=$1 program arguments=()
    if [[ $line =~ ^\"([^\"]*)\"(.*)$ ]]; then
        program=${BASH_REMATCH[1]}
        line=${BASH_REMATCH[2]}
    else
        program=${line%% *}
        line=${line#"$program"}
    fi
    read -r -a arguments <<<"$line"
    command_line=("$program" "${arguments[@]}")
}

before=$(prefix_files)

# Runs the uninstall command line of the registry and waits for the install folder (a Linux path) to go: the
# uninstaller copies itself away to delete its own file, so it ends before its work is done. The prefix's files must
# then be as they were before the first install.
uninstall_and_compare() {
    read_command_line "$1"
    windows "${command_line[@]}" || fail "the uninstaller ended with an error"
    for _ in $(seq 120); do
        [ -e "$2" ] || break
        sleep 0.5
    done
    diff <(echo "$before") <(prefix_files) || fail "the uninstall left files behind"
}

for mode in AllUsers CurrentUser; do
    echo "== Installed silently, /$mode"
    if [ "$mode" = AllUsers ]; then hive=HKLM; switches=(/S); else hive=HKCU; switches=(/S /CurrentUser); fi
    windows 'C:\fitmark-setup.exe' "${switches[@]}" || fail "the installer ended with an error"
    folder=$(registry_value "$hive\\Software\\Fitmark" InstallLocation)
    [ -n "$folder" ] || fail "no install location in $hive"
    echo "installed in $folder"
    case $mode in
        AllUsers) [[ $folder == 'C:\Program Files\Fitmark' ]] || fail "not in Program Files: $folder" ;;
        CurrentUser) [[ $folder == *'\AppData\Local\Programs\Fitmark' ]] || fail "not in the user's programs: $folder" ;;
    esac
    unix_folder=$(windows winepath -u "$folder" | tr -d '\r')
    test -f "$unix_folder/fitmark.exe" || fail "fitmark.exe is not installed"

    uninstall=$(registry_value "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Fitmark" QuietUninstallString)
    [ "$(registry_value "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Fitmark" DisplayName)" = \
        "Fitmark $version" ] || fail "no entry in the installed programs"
    [ "$(registry_default "$hive\\Software\\Classes\\.sbx")" = Fitmark.StowboxArchive ] || fail "no .sbx file type"
    [ "$(registry_default "$hive\\Software\\Classes\\Fitmark.StowboxArchive\\DefaultIcon")" = "$folder\\stowadd.exe,-2" ] ||
        fail "the .sbx file type has no icon"
    [ "$(registry_default "$hive\\Software\\Classes\\.fitbook")" = Fitmark.ClassBook ] || fail "no .fitbook file type"
    [ "$(registry_default "$hive\\Software\\Classes\\Fitmark.ClassBook\\shell\\open\\command")" = \
        "\"$folder\\fitmark-class.exe\" \"%1\"" ] || fail "the class sheet does not open .fitbook files"
    [ "$(registry_default "$hive\\Software\\Classes\\.csv")" != Fitmark.ClassBook.Roster ] || fail "the class sheet took .csv files over"
    windows reg query "$hive\\Software\\Classes\\.csv\\OpenWithProgids" /v Fitmark.ClassBook.Roster >/dev/null 2>&1 ||
        fail "the class sheet is not offered for .csv files"
    menu=$(find "$prefix/drive_c" -type d -path '*Start Menu/Programs/Fitmark')
    for entry in Fitmark Stowadd "Fitmark Class Sheet"; do
        test -f "$menu/$entry.lnk" || fail "no Start-menu entry $entry"
    done

    check_programs_start "$folder"
    if [ "$mode" = AllUsers ]; then
        # The private work folder in the user's temporary folder stays; the workspace in it goes with Fitmark's end.
        temporary=$(windows winepath -u "$(windows cmd /c echo %TEMP% | tr -d '\r')" | tr -d '\r')
        rm -rf "$temporary/fitmark"
        check_fitmark_grades --read-only "$folder"
        [ -d "$temporary/fitmark" ] || fail "no work folder in the user's temporary folder"
        echo "the workspace was in the user's temporary folder, and went with Fitmark's end"
    fi

    uninstall_and_compare "$uninstall" "$unix_folder"
    [ -z "$(registry_value "$hive\\Software\\Fitmark" InstallLocation)" ] || fail "the settings key stayed"
    [ -z "$(registry_default "$hive\\Software\\Classes\\.sbx")" ] || fail "the file type stayed"
    [ -z "$(registry_default "$hive\\Software\\Classes\\.fitbook")" ] || fail "the .fitbook file type stayed"
    ! windows reg query "$hive\\Software\\Classes\\.csv\\OpenWithProgids" /v Fitmark.ClassBook.Roster >/dev/null 2>&1 ||
        fail "the class sheet's offer for .csv files stayed"
    [ -z "$(registry_value "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Fitmark" DisplayName)" ] ||
        fail "the entry in the installed programs stayed"
    echo "uninstalled silently, nothing left behind"
done

echo "== An upgrade over a running Fitmark, from a version that shipped one more file"
# The earlier version: this one's folder with a file that this version no longer ships.
unzip -q "$zip" -d "$prefix/earlier"
stage=$(echo "$prefix"/earlier/*)
rm -r "$stage/settings"
echo "retired" >"$stage/retired.txt"
"$root/scripts/windows-installer.sh" "$stage" "$prefix/drive_c/earlier-setup.exe" "$arch" 0.9
windows 'C:\earlier-setup.exe' /S /CurrentUser || fail "the earlier version did not install"
rm -r "$prefix/earlier" "$prefix/drive_c/earlier-setup.exe"
folder=$(registry_value 'HKCU\Software\Fitmark' InstallLocation)
unix_folder=$(windows winepath -u "$folder" | tr -d '\r')
test -f "$unix_folder/retired.txt" || fail "the earlier version has no retired.txt"
# The install folder's files and their contents, without the running Fitmark's workspace.
install_files() { (cd "$unix_folder" && find . -path ./tempchart -prune -o -type f -print0 | sort -z | xargs -0 md5sum); }

hold=$prefix/drive_c/hold
export FITMARK_DRIVE_CADET=F,10,2,5,200,40 FITMARK_DRIVE_HOLD='C:\hold'
drive fitmark "$folder" >"$prefix/held-fitmark.txt" &
held=$!
for _ in $(seq 240); do
    [ ! -e "$hold.held" ] || break
    sleep 0.5
done
[ -e "$hold.held" ] || fail "the held Fitmark did not start"
installed=$(install_files)
status=0
windows 'C:\fitmark-setup.exe' /S /CurrentUser || status=$?
[ "$status" -eq 3 ] || fail "installing over a running Fitmark ended with exit code $status, not 3"
[ "$(install_files)" = "$installed" ] || fail "the refused install changed the install folder"
echo "refused with exit code 3 while Fitmark ran, the install folder as it was"
touch "$hold"
wait "$held" || fail "the held Fitmark ended with an error"
unset FITMARK_DRIVE_HOLD
rm "$hold" "$hold.held"
[ -n "$(cat "$prefix/held-fitmark.txt")" ] || fail "the held Fitmark graded nothing"
rm "$prefix/held-fitmark.txt"

windows 'C:\fitmark-setup.exe' /S /CurrentUser || fail "the upgrade ended with an error"
[ ! -e "$unix_folder/retired.txt" ] || fail "the upgrade kept a file that this version does not ship"
[ "$(windows "$folder\\fitmark.exe" --version | tr -d '\r')" = "fitmark $version" ] || fail "the upgrade did not replace fitmark.exe"
echo "upgraded: retired.txt went with the earlier version"
uninstall_and_compare "$(registry_value 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Fitmark' \
    QuietUninstallString)" "$unix_folder"
echo "uninstalled silently, nothing left behind"

echo "== The portable zip, unpacked into a folder of its own, named outside the ANSI code page (Windows-1252)"
portable='C:\USB stick\Łukasz Fitmark'
unix_portable="$prefix/drive_c/USB stick/Łukasz Fitmark"
mkdir -p "$unix_portable"
unzip -q "$zip" -d "$unix_portable.unzip"
mv "$unix_portable.unzip"/*/* "$unix_portable/"
rm -r "$unix_portable.unzip"
for file in fitmark.exe stowadd.exe fitmark-class.exe stowbox.exe fitmark-batch.exe charts.sbx sample-roster.csv \
    LICENSE.txt Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll fonts/LiberationSans-Regular.ttf fonts/LICENSE-Liberation.txt; do
    test -f "$unix_portable/$file" || fail "the zip has no $file"
done
check_programs_start "$portable"
check_fitmark_grades "$portable"
echo "the portable folder runs from where it was unpacked"

echo "== The portable programs leave the PC as it found it"
# What a run may leave on the PC: the programs' and the file dialogs' registry keys, and files in the user's
# application-data folders.
traces() {
    windows reg query 'HKCU\Software' | tr -d '\r' | grep -i -e '\\Fitmark$' -e '\\QtProject$' || true
    (cd "$prefix/drive_c/users" && find . -path '*/Temp' -prune -o -ipath '*fitmark*' -print)
}
traces_before=$(traces)
printf 'first\r\n' >"$prefix/drive_c/first.txt"
FITMARK_DRIVE_ARCHIVE='C:\new.sbx' FITMARK_DRIVE_FILES=first.txt drive stowadd "$portable" ||
    fail "Stowadd ended with an error"
windows "$portable\\stowbox.exe" list 'C:\new.sbx' | grep -q '^first.txt' || fail "Stowadd did not add first.txt"
FITMARK_DRIVE_REPORT='C:\report.pdf' FITMARK_DRIVE_CLASS=Portable drive fitmark-class "$portable" \
    "$portable\\sample-roster.csv" || fail "the class sheet ended with an error"
test -s "$prefix/drive_c/report.pdf" || fail "the class sheet wrote no report"
rm "$prefix/drive_c/first.txt" "$prefix/drive_c/new.sbx" "$prefix/drive_c/report.pdf"
[ "$(traces)" = "$traces_before" ] || fail "the portable programs left traces on the PC: $(traces)"
[ -n "$(find "$unix_portable/settings" -iname '*.ini')" ] || fail "the class sheet kept no settings beside itself"
echo "settings kept in the portable folder: $(cd "$unix_portable/settings" && find . -iname '*.ini' | paste -sd' ')"
