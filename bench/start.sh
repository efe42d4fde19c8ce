#!/usr/bin/env bash
# Fitmark's start against a bare Qt window, both started by the same harness program: from process start to the
# window's first paint (for Fitmark after unpacking and checking the chart archive, as its own start does), and the
# peak resident memory at that moment. Runs alternate the two; the figures are medians.
#   bench/start.sh [RUNS]        (default 21)
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${1:-21}

bench_build fitmark-start-harness charts_archive
harness=$build/bin/fitmark-start-harness
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

declare -A times memory
run() {
    local result
    result=$("$harness" "$1" "$(now_ns)")
    times[$1]+="${result% *} "
    memory[$1]+="${result#* } "
}

# One untimed start of each fills the caches.
"$harness" bare 0 >/dev/null
"$harness" fitmark 0 >/dev/null
for ((i = 0; i < runs; i++)); do
    if ((i % 2)); then run fitmark; run bare; else run bare; run fitmark; fi
done

# shellcheck disable=SC2086  # the lists are words
{
    bareTime=$(median ${times[bare]}); fitmarkTime=$(median ${times[fitmark]})
    bareMemory=$(median ${memory[bare]}); fitmarkMemory=$(median ${memory[fitmark]})
}
machine
echo "start to first paint, median of $runs: bare window $(ms "$bareTime") ms, Fitmark $(ms "$fitmarkTime") ms;" \
    "ratio $(ratio "$fitmarkTime" "$bareTime") (goal <= 1.3)"
echo "peak resident memory, median of $runs: bare window $bareMemory KiB, Fitmark $fitmarkMemory KiB;" \
    "ratio $(ratio "$fitmarkMemory" "$bareMemory") (goal <= 1.2)"
