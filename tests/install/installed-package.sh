#!/usr/bin/env bash
# The Debian package as a user gets it: its files unpacked into a temporary root (dpkg-deb -x) and made read-only,
# its desktop entries and metainfo validated, and its programs run from there by an unprivileged user ("nobody"
# when this runs as root, as CI does; else the user running it), with no display.
#
#   tests/install/installed-package.sh PACKAGE.deb DRIVER_PLUGIN
#
# DRIVER_PLUGIN is build/tests/install/plugins/generic/libdriveprograms.so: Qt loads it into the installed Fitmark,
# unchanged, to grade one cadet as a grader would (DrivePrograms.cpp). Fitmark's results must be the ones that the
# installed fitmark-batch gives for the same cadet.
set -euo pipefail
package=$(realpath "$1")
plugin=$(realpath "$2")
sources=$(cd "$(dirname "$0")/../.." && pwd)

# The validators of desktop entries (desktop-file-utils) and of AppStream metainfo (appstream), and the changelog's
# reader (dpkg-dev).
"$sources/scripts/deps.sh" desktop-file-utils appstream dpkg-dev

work=$(mktemp -d /tmp/fitmark-install-XXXXXX)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
cd "$work"  # a folder the user may enter, wherever the source folder is
root=$work/root
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
check() { "$@" || fail "$*"; }

echo "== The package's files"
dpkg-deb -x "$package" "$root"
for file in usr/bin/fitmark usr/bin/stowadd usr/bin/fitmark-class usr/bin/stowbox usr/bin/fitmark-batch usr/share/fitmark/charts.sbx \
    usr/share/applications/org.fitmark.Fitmark.desktop usr/share/applications/org.fitmark.Stowadd.desktop \
    usr/share/applications/org.fitmark.ClassSheet.desktop \
    usr/share/metainfo/org.fitmark.Fitmark.metainfo.xml usr/share/mime/packages/fitmark-stowbox.xml \
    usr/share/man/man1/stowbox.1.gz usr/share/man/man1/fitmark-batch.1.gz usr/share/man/man1/fitmark-class.1.gz \
    usr/share/doc/fitmark/copyright usr/share/doc/fitmark/changelog.gz; do
    check test -f "$root/$file"
done
for icon in apps/org.fitmark.Fitmark apps/org.fitmark.Stowadd apps/org.fitmark.ClassSheet mimetypes/application-x-stowbox; do
    check test -f "$root/usr/share/icons/hicolor/scalable/$icon.svg"
    for size in 16 22 24 32 48 64 128 256; do check test -f "$root/usr/share/icons/hicolor/${size}x$size/$icon.png"; done
done
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml

echo "== What the package claims, how its programs are built, and its files' date"
# No program is made a file type's handler: none opens an archive it is given, and the class sheet, named for CSV
# files, would become the default program for every CSV file where no other program claims them.
check test -z "$(grep -l '^MimeType=' "$root"/usr/share/applications/*.desktop)"
metainfo=$root/usr/share/metainfo/org.fitmark.Fitmark.metainfo.xml
check test -z "$(grep '<mediatype>' "$metainfo")"
for program in fitmark stowadd fitmark-class stowbox fitmark-batch; do
    check grep -q "<binary>$program</binary>" "$metainfo"
    # Debian's hardening: relocations bound and made read-only at start, position-independent.
    [[ $(readelf -d "$root/usr/bin/$program") == *"Flags: NOW"* ]] || fail "$program is not bound at start (bindnow)"
    [[ $(readelf -h "$root/usr/bin/$program") == *"Type:"*"DYN"* ]] || fail "$program is not position-independent"
    [[ $(nm -D --undefined-only "$root/usr/bin/$program") == *__stack_chk_fail* ]] ||
        fail "$program has no stack protector"
done
# Fortified: the tools' formatted numbers go through the checking variant (the rest: share/lintian/fitmark).
[[ $(nm -D --undefined-only "$root/usr/bin/stowbox") == *__snprintf_chk* ]] || fail "stowbox is not fortified"
# Every file bears the date of the package's changelog, or the one the build was given.
epoch=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$sources/share/changelog" -STimestamp)}
dates=$(dpkg-deb --fsys-tarfile "$package" | TZ=UTC tar -tv --full-time | awk '{print $4 " " $5}' | sort -u)
check test "$dates" = "$(date -u -d "@$epoch" '+%F %T')"

# The unprivileged user, the read-only install, and a runtime folder and a temporary folder of the user's own.
chmod -R a-w "$root"
mkdir -p "$work/plugins/generic" "$work/runtime" "$work/temporary"
cp "$plugin" "$work/plugins/generic/"
chmod -R a+rX "$work/plugins"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown nobody:"$(id -gn nobody)" "$work/runtime" "$work/temporary"
    as_user=(setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups)
fi
chmod 700 "$work/runtime" "$work/temporary"
# Runs a command of the install as the user. Only the install's own share folder holds the charts: the system's
# data folders are pointed elsewhere. Always called in a subshell ($(...), a pipeline or &), which it becomes, so
# that a background run's process id is the program's own.
run() {
    exec "${as_user[@]}" env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$work/temporary" TMPDIR="$work/temporary" \
        XDG_DATA_HOME="$work/nowhere" XDG_DATA_DIRS="$work/nowhere" QT_QPA_PLATFORM=offscreen \
        QT_PLUGIN_PATH="$work/plugins" "$@"
}
# The same with no display at all: --help and --version answer before Qt looks for one.
run_without_display() {
    exec "${as_user[@]}" env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$work/temporary" TMPDIR="$work/temporary" "$@"
}
for program in fitmark stowadd fitmark-class; do
    check test "$(run_without_display "$program" --version)" = "$program 1.0"
    run_without_display "$program" --help | grep -q "^Usage: .*$program" || fail "$program --help without a display"
done
check test "$(run stowbox --version)" = "stowbox 1.0"
run stowbox --help | grep -q "usage: stowbox add" || fail "stowbox --help"
run fitmark --version | grep -qx "fitmark 1.0" || fail "fitmark --version"
run stowadd --version | grep -qx "stowadd 1.0" || fail "stowadd --version"

echo "== stowbox and fitmark-batch on the installed charts"
charts=$root/usr/share/fitmark/charts.sbx
check test "$(run stowbox list "$charts" | wc -l)" -eq 11
printf 'name,gender,situps,pullups,pushups,run,jump\r\ncadet,F,10,2,5,200,40\r\n' >"$work/roster.csv"
chmod a+r "$work/roster.csv"
batch=$(run fitmark-batch "$charts" "$work/roster.csv" | tail -n 1 | tr -d '\r' | cut -d, -f3-)
echo "fitmark-batch: $batch"

echo "== Fitmark grades the same cadet, from the read-only install"
workspace=$work/runtime/fitmark/tempchart
fitmark=$(run XDG_RUNTIME_DIR="$work/runtime" QT_QPA_GENERIC_PLUGINS=driveprograms \
    FITMARK_DRIVE_CADET=F,10,2,5,200,40 timeout 60 fitmark 2>"$work/fitmark.err") || {
    cat "$work/fitmark.err" >&2
    fail "fitmark ended with an error"
}
echo "fitmark:       $fitmark"
check test "$fitmark" = "$batch"
check test ! -e "$workspace"
check test -z "$(find "$work/temporary" "$root" -name tempchart)"

echo "== A second Fitmark of the same user is refused; the first one's end removes the workspace"
workspace=$work/temporary/fitmark-$(run id -u)/tempchart
run timeout 60 fitmark 2>/dev/null &
first=$!
for _ in $(seq 200); do
    [ -f "$workspace/charts.lst" ] && break
    sleep 0.1
done
check test -f "$workspace/charts.lst"
status=0
second=$(run QT_QPA_GENERIC_PLUGINS=driveprograms timeout 60 fitmark 2>/dev/null) || status=$?
echo "second: $second (exit status $status)"
check test "$status" -eq 3  # refused
[[ $second == "message: Fitmark: Fitmark is already running from this folder"* ]] || fail "the second copy ran"
check test -f "$workspace/charts.lst"
kill -TERM "$first"
wait "$first" || fail "the first Fitmark did not end cleanly"
check test ! -e "$workspace"

echo "== Another user's folder at the work folder's name: Fitmark unpacks into a fresh private folder"
squatted=$work/temporary/fitmark-$(run id -u)
rm -rf "$squatted"
mkdir "$squatted"  # made by the one running this test, not by the user
chmod 755 "$squatted"
[ "$(id -u)" -eq 0 ] || chmod 777 "$squatted"  # without root, the user's own folder that others may enter
fitmark=$(run QT_QPA_GENERIC_PLUGINS=driveprograms FITMARK_DRIVE_CADET=F,10,2,5,200,40 timeout 60 fitmark \
    2>"$work/fitmark.err") || {
    cat "$work/fitmark.err" >&2
    fail "fitmark ended with an error"
}
check test "$fitmark" = "$batch"
check test -z "$(ls -A "$squatted")"
check test -z "$(find "$work/temporary" -name 'fitmark-*-*')"  # the fresh folder went with the run
rmdir "$squatted"

if [ "$(id -u)" -eq 0 ]; then
    echo "== Root runs the installed Fitmark: it may write the install's folders, and writes nothing there"
    mkdir -m 700 "$work/root-temporary"
    fitmark=$(env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$work/root-temporary" TMPDIR="$work/root-temporary" \
        XDG_DATA_HOME="$work/nowhere" XDG_DATA_DIRS="$work/nowhere" QT_QPA_PLATFORM=offscreen \
        QT_PLUGIN_PATH="$work/plugins" QT_QPA_GENERIC_PLUGINS=driveprograms FITMARK_DRIVE_CADET=F,10,2,5,200,40 \
        timeout 60 fitmark 2>"$work/fitmark.err") || {
        cat "$work/fitmark.err" >&2
        fail "fitmark run by root ended with an error"
    }
    check test "$fitmark" = "$batch"
    check test -z "$(find "$root" -name tempchart)"
    check test -d "$work/root-temporary/fitmark-0"
    check test ! -e "$work/root-temporary/fitmark-0/tempchart"
fi
echo "The installed package works read-only for an unprivileged user, and for root."
