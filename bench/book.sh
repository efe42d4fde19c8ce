#!/usr/bin/env bash
# The class book at scale: a book of 10,000 cadets over 8 test dates. Recording the eighth date into a copy of the
# book of seven (`fitmark-batch book import`: the book's header, side files and layout checked on opening, scoring,
# matching 10,000 cadets, writing the date, synced) against `fitmark-batch` writing the same roster's scores to a CSV
# file and syncing it, as durable as the date (chart archive unpacking included in both); the full check of the
# book (`book check`); one cadet's history read from the open book of eight dates; and the class sheet opened on the
# book's latest date to the first painted table, against the sheet opening the same roster as CSV. Runs alternate
# their order; figures are medians.
#   bench/book.sh [RUNS]        (default 11)
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${1:-11}
rows=10000
dates=8
data=${FITMARK_BENCH_DATA:-$build/bench-data}

bench_build fitmark-batch charts_archive fitmark-book-harness fitmark-class-harness
batch=$build/bin/fitmark-batch
charts=$build/bin/charts.sbx
mkdir -p "$data"
roster=$data/book-roster-$rows.csv
bench_roster $rows "$roster"
seven=$data/book-$rows-x$((dates - 1)).fitbook
book=$data/book-$rows-x$dates.fitbook
rm -f "$seven"
for ((d = 1; d < dates; d++)); do
    "$batch" book import "$seven" "$roster" --date "2026-0$d-01" "$charts" >/dev/null
done

import() { "$batch" book import "$book" "$roster" --date "2026-0$dates-01" "$charts" >/dev/null; }
scored=$data/book-scored-$rows.csv
score() { "$batch" "$charts" "$roster" >"$scored" && sync "$scored"; }
check() { "$batch" book check "$book" >/dev/null; }

importTimes=() scoreTimes=()
for ((i = 0; i < runs; i++)); do
    cp "$seven" "$book"
    sync "$book"
    if ((i % 2)); then
        scoreTimes+=("$(time_ns score)"); importTimes+=("$(time_ns import)")
    else
        importTimes+=("$(time_ns import)"); scoreTimes+=("$(time_ns score)")
    fi
done
importTime=$(median "${importTimes[@]}")
scoreTime=$(median "${scoreTimes[@]}")
checkTimes=()
for ((i = 0; i < runs; i++)); do checkTimes+=("$(time_ns check)"); done
checkTime=$(median "${checkTimes[@]}")
# The class sheet: the harness shows the window, opens the file and times it to the table's first paint.
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
open_sheet() {
    local started
    clock_ns started
    "$build/bin/fitmark-class-harness" open "$1" "$started" 2>/dev/null | cut -d' ' -f1
}
open_sheet "$book" >/dev/null
sheetBookTimes=() sheetCsvTimes=()
for ((i = 0; i < runs; i++)); do
    if ((i % 2)); then
        sheetCsvTimes+=("$(open_sheet "$roster")"); sheetBookTimes+=("$(open_sheet "$book")")
    else
        sheetBookTimes+=("$(open_sheet "$book")"); sheetCsvTimes+=("$(open_sheet "$roster")")
    fi
done
sheetBook=$(median "${sheetBookTimes[@]}")
sheetCsv=$(median "${sheetCsvTimes[@]}")

read -r openMs historyUs slowestUs historyDates < <("$build/bin/fitmark-book-harness" history "$book" "Cadet 005000" 1001)
machine
echo "book of $rows cadets over $dates dates ($(du -k "$book" | cut -f1) KiB), median of $runs:"
echo "  book import of the eighth date $(ms "$importTime") ms, fitmark-batch on the roster to a synced CSV" \
    "$(ms "$scoreTime") ms: $(ratio "$importTime" "$scoreTime") (goal <= 1.5)"
echo "  book check (the full check) $(ms "$checkTime") ms"
echo "  one cadet's history ($historyDates dates): median $historyUs us, slowest $slowestUs us of 1001 (goal < 5 ms);" \
    "the book opened in $openMs ms"
echo "  the class sheet opened on the book's latest date to the first painted table $(ms "$sheetBook") ms, on the" \
    "same roster as CSV $(ms "$sheetCsv") ms: $(ratio "$sheetBook" "$sheetCsv") (goal <= 1.5)"
