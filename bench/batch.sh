#!/usr/bin/env bash
# fitmark-batch on a roster of 100,000 cadets: rows scored per second, chart archive unpacking and checking
# included, against `cat` of the same roster as the floor of reading it. The figures are medians of alternating runs.
#   bench/batch.sh [RUNS]        (default 11)
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${1:-11}
rows=100000
data=${FITMARK_BENCH_DATA:-$build/bench-data}

bench_build fitmark-batch charts_archive
mkdir -p "$data"
roster=$data/roster-$rows.csv
bench_roster $rows "$roster"

score() { "$build/bin/fitmark-batch" "$build/bin/charts.sbx" "$roster" >/dev/null; }
read_only() { cat "$roster" >/dev/null; }

score
read -r batch cat < <(time_alternating "$runs" score read_only)
machine
echo "fitmark-batch, $rows rows, median of $runs: $(ms "$batch") ms," \
    "$(awk -v r=$rows -v n="$batch" 'BEGIN { printf "%d", r / (n / 1e9) }') rows a second (goal >= 200000);" \
    "cat of the roster $(ms "$cat") ms"
