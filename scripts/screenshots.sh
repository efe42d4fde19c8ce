#!/usr/bin/env bash
# Renders each of Fitmark's windows headless (main, results passing and failing, chart viewer,
# About) over the sample chart set to PNG files: scripts/screenshots.sh [BUILD_FOLDER]
# The pictures land in BUILD_FOLDER/screenshots/ (build/screenshots/ by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
"$root/scripts/deps.sh"
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fitmark_screenshots
QT_QPA_PLATFORM=offscreen "$build/bin/fitmark_screenshots" "$build/screenshots"
