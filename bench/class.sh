#!/usr/bin/env bash
# The class sheet at scale. A roster of 10,000 cadets opened to the first painted table, against fitmark-batch
# scoring the same roster (chart archive unpacking included in both), and against the sheet opening a roster of one
# cadet (the window's own start); one edit rescoring one row on a sheet of 100 and of 10,000 cadets; and one write
# of the recovery copy of unsaved changes, which every edit makes, at 100 and at 10,000 cadets. Runs alternate their
# order; figures are medians.
#   bench/class.sh [RUNS]        (default 11)
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${1:-11}
rows=10000
edits=301
writes=101
data=${FITMARK_BENCH_DATA:-$build/bench-data}

bench_build fitmark-class-harness fitmark-batch charts_archive
harness=$build/bin/fitmark-class-harness
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
mkdir -p "$data"
# The harness's recovery copies go to a data folder of its own, on the same disk as the build.
export XDG_DATA_HOME=$data/user-data
mkdir -p "$XDG_DATA_HOME"
roster=$data/class-$rows.csv
bench_roster $rows "$roster"
singleRoster=$data/class-1.csv
head -n 2 "$roster" >"$singleRoster"

open_sheet() {
    local started
    clock_ns started
    "$harness" open "${1:-$roster}" "$started" 2>/dev/null | cut -d' ' -f1
}
batch() { "$build/bin/fitmark-batch" "$build/bin/charts.sbx" "$roster" >/dev/null; }
score() { time_ns batch; }

open_sheet >/dev/null
sheetTimes=() batchTimes=() singleTimes=()
for ((i = 0; i < runs; i++)); do
    if ((i % 2)); then
        batchTimes+=("$(score)"); singleTimes+=("$(open_sheet "$singleRoster")"); sheetTimes+=("$(open_sheet)")
    else
        sheetTimes+=("$(open_sheet)"); singleTimes+=("$(open_sheet "$singleRoster")"); batchTimes+=("$(score)")
    fi
done
sheet=$(median "${sheetTimes[@]}")
batch=$(median "${batchTimes[@]}")
single=$(median "${singleTimes[@]}")

read -r small smallSettled < <("$harness" edit 100 $edits 2>/dev/null)
read -r large largeSettled < <("$harness" edit $rows $edits 2>/dev/null)
read -r smallCopy smallCopySlowest < <("$harness" recovery 100 $writes 2>/dev/null)
read -r largeCopy largeCopySlowest < <("$harness" recovery $rows $writes 2>/dev/null)

machine
echo "$rows cadets, median of $runs: class sheet opened to the first painted table $(ms "$sheet") ms," \
    "fitmark-batch $(ms "$batch") ms; sheet / batch $(ratio "$sheet" "$batch") (goal <= 3)"
echo "the sheet opened on a roster of 1 cadet $(ms "$single") ms: 10,000 cadets add $(ms $((sheet - single))) ms"
echo "one edit rescoring one row, median of $edits: at 100 rows $((small / 1000)) us, at $rows rows" \
    "$((large / 1000)) us; $rows / 100 $(ratio "$large" "$small") (goal <= 1.5)"
echo "the same edits with the summary and the repaint done: at 100 rows $((smallSettled / 1000)) us," \
    "at $rows rows $((largeSettled / 1000)) us; $rows / 100 $(ratio "$largeSettled" "$smallSettled")"
echo "one write of the recovery copy, median of $writes: at 100 rows $((smallCopy / 1000)) us (slowest" \
    "$((smallCopySlowest / 1000)) us), at $rows rows $((largeCopy / 1000)) us (slowest $((largeCopySlowest / 1000)) us)"
