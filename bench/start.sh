#!/usr/bin/env bash
# Fitmark's start against a bare Qt window, all started by the same harness program: from process start to the
# window's first paint (for Fitmark after unpacking and checking the chart archive, as its own start does), the peak
# resident memory and the processor time at that moment. A third window, bare but for one line of text, shows what
# starting the font system costs, which every window with text pays. Runs rotate the order; figures are medians.
#   bench/start.sh [RUNS]        (default 21)
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${1:-21}

bench_build fitmark-start-harness charts_archive
harness=$build/bin/fitmark-start-harness
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

modes=(bare text fitmark)
declare -A times memory processor
run() {
    local result elapsed kilobytes microseconds
    local started
    clock_ns started
    result=$("$harness" "$1" "$started")
    read -r elapsed kilobytes microseconds <<<"$result"
    times[$1]+="$elapsed "
    memory[$1]+="$kilobytes "
    processor[$1]+="$microseconds "
}

# One untimed start of each fills the caches.
for mode in "${modes[@]}"; do "$harness" "$mode" 0 >/dev/null; done
for ((i = 0; i < runs; i++)); do
    for ((k = 0; k < ${#modes[@]}; k++)); do run "${modes[$(((i + k) % ${#modes[@]}))]}"; done
done

declare -A time kib cpu
for mode in "${modes[@]}"; do
    # shellcheck disable=SC2086  # the lists are words
    time[$mode]=$(median ${times[$mode]}); kib[$mode]=$(median ${memory[$mode]}); cpu[$mode]=$(median ${processor[$mode]})
done
machine
echo "median of $runs starts to first paint:   time      peak memory   processor time"
for mode in "${modes[@]}"; do
    printf '  %-8s %10s ms %10s KiB %10s ms\n' "$mode" "$(ms "${time[$mode]}")" "${kib[$mode]}" \
        "$(ms "$((${cpu[$mode]} * 1000))")"
done
echo "Fitmark / bare window:  time $(ratio "${time[fitmark]}" "${time[bare]}") (goal <= 1.3)," \
    "peak memory $(ratio "${kib[fitmark]}" "${kib[bare]}") (goal <= 1.2)," \
    "processor time $(ratio "${cpu[fitmark]}" "${cpu[bare]}")"
echo "Fitmark / text window:  time $(ratio "${time[fitmark]}" "${time[text]}")," \
    "peak memory $(ratio "${kib[fitmark]}" "${kib[text]}")," \
    "processor time $(ratio "${cpu[fitmark]}" "${cpu[text]}")"
