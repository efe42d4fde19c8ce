#!/usr/bin/env bash
# Peak memory (maximum resident set, from /usr/bin/time) of the programs on inputs far beyond a class's, against
# the input's size: a roster of one line of 50 MB, a roster of six names of 10 MB each (fitmark-batch scoring it,
# --report, book import, the class sheet opening it), and a class book of 1,000,000 test dates (book dates, book
# report, the class sheet opening it on its latest date). Each figure is one run: memory does not move with the
# machine's load as time does.
#   bench/memory.sh
# FITMARK_BENCH_BIN runs the programs of another build folder's bin (the figures before a change).
set -euo pipefail
source "$(dirname "$0")/common.sh"
data=${FITMARK_BENCH_DATA:-$build/bench-data}

bench_require /usr/bin/time:time sqlite3:sqlite3
bin=${FITMARK_BENCH_BIN:-}
if [ -z "$bin" ]; then
    bench_build fitmark-batch charts_archive fitmark-class-harness
    bin=$build/bin
fi
charts=$bin/charts.sbx
mkdir -p "$data"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

header='name,gender,situps,pullups,pushups,run,jump'
oneLine=$data/memory-one-line.csv
[ -f "$oneLine" ] || { printf '%s' "$header"; head -c $((50 * 1000 * 1000)) /dev/zero | tr '\0' ','; } >"$oneLine"
longNames=$data/memory-long-names.csv
if [ ! -f "$longNames" ]; then
    {
        printf '%s\r\n' "$header"
        for ((i = 0; i < 6; i++)); do
            head -c $((10 * 1000 * 1000)) /dev/zero | tr '\0' 'a'
            printf ',M,40,10,30,2:00,70\r\n'
        done
    } >"$longNames"
fi
# A book of 1,000,000 test dates, one cadet on each: one date recorded, the others made by SQL from it.
manyDates=$data/memory-million-dates.fitbook
if [ ! -f "$manyDates" ]; then
    small=$data/memory-one-cadet.csv
    printf '%s\r\nCadet 1,M,40,10,30,2:00,70\r\n' "$header" >"$small"
    "$bin/fitmark-batch" book import "$manyDates" "$small" --date 2000-01-01 "$charts" >/dev/null
    sqlite3 "$manyDates" <<'SQL'
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 999999)
INSERT INTO test_date(day, created_by, designed_for, revision, pass_mark)
SELECT date('2000-01-01', '+' || i || ' days'), created_by, designed_for, revision, pass_mark
FROM n, (SELECT * FROM test_date LIMIT 1);
INSERT INTO date_row SELECT d.id, r.position, r.cadet_id, r.name, r.gender, r.situps, r.pullups, r.pushups, r.run,
    r.jump, r.situps_points, r.pullups_points, r.pushups_points, r.run_points, r.jump_points, r.total, r.passed
FROM test_date d, (SELECT * FROM date_row LIMIT 1) r WHERE d.id > 1;
SQL
fi

# Prints the peak memory in KiB of the command (its output and exit status aside).
peak_kib() {
    /usr/bin/time -f '%M' -o "$data/memory-peak" "$@" >/dev/null 2>&1 || true
    tail -n 1 "$data/memory-peak"
}
report() {
    local what=$1 input=$2 kib
    shift 2
    kib=$(peak_kib "$@")
    echo "  $what: peak $((kib / 1024)) MiB, $(ratio "$kib" "$(du -k "$input" | cut -f1)") times the input"
}

machine
pdf=$data/memory-report.pdf
book=$data/memory-book.fitbook
for roster in "$oneLine" "$longNames"; do
    echo "$(basename "$roster") ($(du -k "$roster" | cut -f1) KiB):"
    report "fitmark-batch" "$roster" "$bin/fitmark-batch" "$charts" "$roster"
    report "fitmark-batch --report" "$roster" "$bin/fitmark-batch" --report "$pdf" "$charts" "$roster"
    rm -f "$book"
    report "fitmark-batch book import" "$roster" "$bin/fitmark-batch" book import "$book" "$roster" \
        --date 2026-01-01 "$charts"
    report "the class sheet opening it" "$roster" "$bin/fitmark-class-harness" open "$roster" 0
done
echo "$(basename "$manyDates") ($(du -k "$manyDates" | cut -f1) KiB):"
report "fitmark-batch book dates" "$manyDates" "$bin/fitmark-batch" book dates "$manyDates"
report "fitmark-batch book report" "$manyDates" "$bin/fitmark-batch" book report "$manyDates" "$pdf" \
    --from 2000-01-01 --to 2000-02-01
report "the class sheet opening it" "$manyDates" "$bin/fitmark-class-harness" open "$manyDates" 0
