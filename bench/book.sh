#!/usr/bin/env bash
# The class book at scale: a book of 10,000 cadets over 8 test dates. Recording one date (`fitmark-batch book
# import --replace` of the eighth date: the book's integrity check, scoring, matching 10,000 cadets, removing the old
# date and writing the new one, synced) against `fitmark-batch` scoring the same roster to CSV (chart archive
# unpacking included in both); and one cadet's history read from the open book. Runs alternate their order;
# figures are medians.
#   bench/book.sh [RUNS]        (default 11)
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${1:-11}
rows=10000
dates=8
data=${FITMARK_BENCH_DATA:-$build/bench-data}

bench_build fitmark-batch charts_archive fitmark-book-harness
batch=$build/bin/fitmark-batch
charts=$build/bin/charts.sbx
mkdir -p "$data"
roster=$data/book-roster-$rows.csv
bench_roster $rows "$roster"
book=$data/book-$rows-x$dates.fitbook
rm -f "$book"
for ((d = 1; d <= dates; d++)); do
    "$batch" book import "$book" "$roster" --date "2026-0$d-01" "$charts" >/dev/null
done

import() { "$batch" book import "$book" "$roster" --date "2026-0$dates-01" --replace "$charts" >/dev/null; }
score() { "$batch" "$charts" "$roster" >/dev/null; }

read -r importTime scoreTime < <(time_alternating "$runs" import score)
read -r openMs historyUs slowestUs historyDates < <("$build/bin/fitmark-book-harness" history "$book" "Cadet 005000" 1001)
machine
echo "book of $rows cadets over $dates dates ($(du -k "$book" | cut -f1) KiB), median of $runs:"
echo "  book import of one date $(ms "$importTime") ms, fitmark-batch on the roster $(ms "$scoreTime") ms:" \
    "$(ratio "$importTime" "$scoreTime") (goal <= 2)"
echo "  one cadet's history ($historyDates dates): median $historyUs us, slowest $slowestUs us of 1001 (goal < 5 ms);" \
    "the book opened with its integrity check in $openMs ms"
