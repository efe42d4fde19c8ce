#!/usr/bin/env bash
# Makes the sample class book: the class of sample-roster.csv over four test dates a quarter apart, the last date
# being the roster as it is and each earlier one a little behind it (fewer repetitions, slower runs, shorter jumps),
# with one cadet who joins at the second date. Runs at build time:
#   data/sample-book.sh FITMARK-BATCH CHARTS.sbx SAMPLE-ROSTER.csv OUT.fitbook
set -euo pipefail
batch=$1 charts=$2 roster=$3 out=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

dates=(2025-09-08 2025-12-08 2026-03-09 2026-06-08)
for step in 0 1 2 3; do
    # `behind` quarters before the last date; the roster's last cadet is not in the class on the first date.
    awk -F, -v behind=$((3 - step)) -v first=$((step == 0)) '
        function seconds(run,  part) { if (split(run, part, ":") == 2) return part[1] * 60 + part[2]; return run }
        function inches(jump,  part) { if (split(jump, part, "\x27") == 2) return part[1] * 12 + part[2]; return jump }
        function atLeast0(n) { return n < 0 ? 0 : n }
        NR == 1 { print; next }
        { rows[NR] = $0 }
        END {
            for (i = 2; i <= NR; i++) {
                if (first && i == NR) continue
                split(rows[i], f, ",")
                if (behind == 0) { print rows[i]; continue }
                printf "%s,%s,%d,%d,%d,%d,%d\n", f[1], f[2], atLeast0(f[3] - 3 * behind), atLeast0(f[4] - behind),
                    atLeast0(f[5] - 3 * behind), seconds(f[6]) + 5 * behind, atLeast0(inches(f[7]) - 2 * behind)
            }
        }' "$roster" >"$work/roster-$step.csv"
done

rm -f "$out.partial"
for step in 0 1 2 3; do
    "$batch" book import "$out.partial" "$work/roster-$step.csv" --date "${dates[$step]}" "$charts" >/dev/null
done
mv "$out.partial" "$out"
