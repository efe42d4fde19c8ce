#!/usr/bin/env bash
# Pictures of Fitmark's windows (main, results passing and failing, chart viewer, About) and of Stowadd's save
# dialog and browse window, as a user sees them: on a virtual X display (Xvfb) with a small window manager
# (openbox), so that title bars, window icons and modal dialogs show.
#   scripts/screenshots.sh [BUILD_FOLDER [OUTPUT_FOLDER]]
# The pictures land in OUTPUT_FOLDER (docs/screenshots/ by default), where the README shows them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
output=${2:-$root/docs/screenshots}

# The virtual display, the window manager, and Qt's X11 platform plugin.
"$root/scripts/deps.sh" --test xvfb openbox qt6-qpa-plugins
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fitmark_screenshots stowadd_screenshots

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the descriptor it is given.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

# The window manager of a fresh user, no settings of the developer's own. None of the windows pictured can be
# maximised, so the title bars show the icon, the title, the minimise box and the close box; a narrow title font
# lets the results window's small title bar show its whole title.
mkdir -p "$work/config/openbox"
cat >"$work/config/openbox/rc.xml" <<'RC'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme>
    <name>Clearlooks</name>
    <titleLayout>NLIC</titleLayout>
    <font place="ActiveWindow"><name>Liberation Sans</name><size>6</size><weight>Bold</weight></font>
    <font place="InactiveWindow"><name>Liberation Sans</name><size>6</size><weight>Bold</weight></font>
  </theme>
</openbox_config>
RC
XDG_CONFIG_HOME="$work/config" openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

mkdir -p "$output"
export QT_QPA_PLATFORM=xcb
"$build/bin/fitmark_screenshots" "$output"
"$build/bin/stowadd_screenshots" "$output"
