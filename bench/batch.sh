#!/usr/bin/env bash
# fitmark-batch on a roster of 100,000 cadets: rows scored per second, chart archive unpacking and checking
# included, against `cat` of the same roster as the floor of reading it. The figures are medians of alternating runs.
# Then a roster of 1,000,000 cadets: the time and the peak memory (maximum resident set, from /usr/bin/time) of
# scoring it, against the roster's size (goal: at most 4 times the file).
#   bench/batch.sh [RUNS]        (default 11; the large roster is scored 3 times)
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${1:-11}
rows=100000
data=${FITMARK_BENCH_DATA:-$build/bench-data}

bench_build fitmark-batch charts_archive
bench_require /usr/bin/time:time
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

largeRows=1000000
large=$data/roster-$largeRows.csv
bench_roster $largeRows "$large"
largeTimes=() largePeaks=()
for ((i = 0; i < 3; i++)); do
    read -r seconds kib < <(/usr/bin/time -f '%e %M' "$build/bin/fitmark-batch" "$build/bin/charts.sbx" "$large" \
        2>&1 >/dev/null | tail -n 1)
    largeTimes+=("$seconds") largePeaks+=("$kib")
done
fileKib=$(($(stat -c %s "$large") / 1024))
peak=$(median "${largePeaks[@]}")
echo "fitmark-batch, $largeRows rows ($((fileKib / 1024)) MiB), median of 3: $(median "${largeTimes[@]}") s," \
    "peak memory $((peak / 1024)) MiB, $(ratio "$peak" "$fileKib") times the roster (goal <= 4)"
