#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang 14, ASan and UBSan) in build-fuzz and runs each for SECONDS (default 60):
#   scripts/fuzz.sh [SECONDS] [HARNESS...]     e.g. scripts/fuzz.sh 600 archive-read
# The corpus each run grows is kept in build-fuzz/corpus/HARNESS; a finding is saved in build-fuzz/findings and
# ends the script with status 1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(archive-read archive-add chart roster)
build=${FITMARK_FUZZ_BUILD:-$root/build-fuzz}

"$root/scripts/deps.sh" --test
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DFITMARK_GUI=OFF -DFITMARK_TESTS=OFF -DFITMARK_FUZZ=ON

# The dictionary of each harness, if it has one.
dictionary() {
    case $1 in
        archive-read | archive-add) echo "-dict=$root/fuzz/archive.dict" ;;
    esac
}

# Seed folders of each harness, read along with its own corpus.
seeds() {
    case $1 in
        archive-read | archive-add) echo "$build/fuzz-seeds/archive" ;;
        chart) echo "$root/data/charts $root/tests/data/charts" ;;
        roster) echo "$root/fuzz/seeds/roster" ;;
    esac
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The harnesses make a folder per input; memory-backed when there is such a folder.
[ -w /dev/shm ] && export TMPDIR=/dev/shm

mkdir -p "$build/findings"
for harness in "${harnesses[@]}"; do
    corpus=$build/corpus/$harness
    log=$build/fuzz-$harness.log
    mkdir -p "$corpus"
    # shellcheck disable=SC2046  # the dictionary option and the seed folders are words
    if ! "$build/bin/$harness-fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/findings/$harness-" $(dictionary "$harness") "$corpus" $(seeds "$harness") \
        >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "fuzz: $harness has a finding; see $log and $build/findings" >&2
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz: $harness ran ${seconds}s, $runs inputs, no finding (corpus: $(ls "$corpus" | wc -l) inputs)"
done
