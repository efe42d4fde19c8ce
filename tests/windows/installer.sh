#!/usr/bin/env bash
# The Windows installer as a user meets it, under wine64 in a new Wine prefix of its own: installed silently (/S)
# for all users (the default for an administrator, which Wine's user is) and then for the current user only
# (/CurrentUser); each time the Start-menu entries, the .sbx file type and the entry in the list of installed programs
# are checked, every program is started from the install folder (with no other folder on the Windows PATH, so the
# libraries it brings must be enough), and the uninstaller run silently must leave the prefix's files and registry as
# they were before.
#
#   tests/windows/installer.sh SETUP.exe
set -euo pipefail
setup=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^project(Fitmark VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")

prefix=$(mktemp -d /tmp/fitmark-setup-XXXXXX)
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
trap 'WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
windows() { sh "$root/cmake/toolchains/wine-run.sh" "$prefix" "$@"; }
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

windows wineboot
cp "$setup" "$prefix/drive_c/fitmark-setup.exe"
# The user's own programs folder, which Windows has and a new Wine prefix does not yet.
for local in "$prefix"/drive_c/users/*/AppData/Local; do mkdir -p "$local/Programs"; done
before=$(prefix_files)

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
    menu=$(find "$prefix/drive_c" -type d -path '*Start Menu/Programs/Fitmark')
    for entry in Fitmark Stowadd "Fitmark Class Sheet"; do
        test -f "$menu/$entry.lnk" || fail "no Start-menu entry $entry"
    done

    for program in fitmark stowadd fitmark-class stowbox fitmark-batch; do
        answer=$(windows "$folder\\$program.exe" --version | tr -d '\r')
        echo "$program.exe --version: $answer"
        [ "$answer" = "$program $version" ] || fail "$program.exe did not start from the install folder"
    done

    # The uninstaller copies itself away to delete its own file, so it ends before its work is done.
    eval "set -- $uninstall"
    windows "$@" || fail "the uninstaller ended with an error"
    for _ in $(seq 120); do
        [ -e "$unix_folder" ] || break
        sleep 0.5
    done
    after=$(prefix_files)
    diff <(echo "$before") <(echo "$after") || fail "the uninstall left files behind"
    [ -z "$(registry_value "$hive\\Software\\Fitmark" InstallLocation)" ] || fail "the settings key stayed"
    [ -z "$(registry_default "$hive\\Software\\Classes\\.sbx")" ] || fail "the file type stayed"
    [ -z "$(registry_value "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Fitmark" DisplayName)" ] ||
        fail "the entry in the installed programs stayed"
    echo "uninstalled silently, nothing left behind"
done
