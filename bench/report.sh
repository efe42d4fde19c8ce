#!/usr/bin/env bash
# The class report of 1,000 cadets written by fitmark-batch --report: pages a second, chart archive unpacking,
# scoring and the PDF file's writing included, against scoring the same roster to CSV alone. The figures are
# medians of alternating runs.
#   bench/report.sh [RUNS]        (default 5)
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${1:-5}
rows=1000
data=${FITMARK_BENCH_DATA:-$build/bench-data}

bench_build fitmark-batch charts_archive
bench_require pdfinfo:poppler-utils
mkdir -p "$data"
roster=$data/roster-$rows.csv
pdf=$data/report-$rows.pdf
bench_roster $rows "$roster"

export QT_QPA_PLATFORM=offscreen
report() { "$build/bin/fitmark-batch" --report "$pdf" "$build/bin/charts.sbx" "$roster"; }
score() { "$build/bin/fitmark-batch" "$build/bin/charts.sbx" "$roster" >/dev/null; }

report
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
read -r reportTime scoreTime < <(time_alternating "$runs" report score)
machine
echo "fitmark-batch --report, $rows cadets, $pages pages of $(du -k "$pdf" | cut -f1) KiB, median of $runs:" \
    "$(ms "$reportTime") ms, $(awk -v p="$pages" -v n="$reportTime" 'BEGIN { printf "%.0f", p / (n / 1e9) }')" \
    "pages a second; scoring the same roster to CSV $(ms "$scoreTime") ms"
