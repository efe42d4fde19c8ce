#!/usr/bin/env bash
# Archive throughput: `stowbox add` of a set of files and `stowbox extract` of the archive it made, against
# `tar -cf` / `tar -xf` of the same files, and against `cp` of the same bytes (what the disk and the system can
# do). An add hands its archive to the disk before it reports success, so it is also timed against `tar -cf`
# followed by `sync` of the tar file, which does the same. Two sets: 64 files of 16 MiB and 128 files of 4 KiB. Runs rotate the order of the tools; every command
# starts after `sync`, with its output removed beforehand; the figures are medians.
#   bench/archive.sh [RUNS]      (default 5; the small set, quick and noisier, runs four times as often)
# The files and outputs (about 6 GiB) go to $FITMARK_BENCH_DATA, by default build-bench/bench-data.
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${1:-5}
data=${FITMARK_BENCH_DATA:-$build/bench-data}

bench_require tar:tar
bench_build stowbox
stowbox=$build/bin/stowbox

# make_set NAME COUNT BYTES: the files, made once from random bytes.
make_set() {
    local folder=$data/$1/files
    [ -f "$folder/.complete" ] && return 0
    rm -rf "$folder"
    mkdir -p "$folder"
    for ((n = 1; n <= $2; n++)); do head -c "$3" /dev/urandom >"$folder/$(printf 'f%03d.bin' "$n")"; done
    touch "$folder/.complete"
}

# The commands, each run from the set's folder, on the file names alone.
add_stowbox() { "$stowbox" add ../out.sbx f*.bin >/dev/null; }
add_tar() { tar -cf ../out.tar f*.bin; }
add_tar_sync() { tar -cf ../synced.tar f*.bin && sync ../synced.tar; }
copy_cp() { cp f*.bin ../copy/; }
extract_stowbox() { "$stowbox" extract ../out.sbx ../unpacked-sbx >/dev/null; }
extract_tar() { tar -xf ../out.tar -C ../unpacked-tar; }
tools=(add_stowbox add_tar add_tar_sync copy_cp extract_stowbox extract_tar)

# The output of a tool, removed and made afresh before each of its runs.
reset_output() {
    case $1 in
        add_stowbox) rm -f ../out.sbx ;;
        add_tar) rm -f ../out.tar ;;
        add_tar_sync) rm -f ../synced.tar ;;
        copy_cp) rm -rf ../copy && mkdir ../copy ;;
        extract_stowbox) rm -rf ../unpacked-sbx && mkdir ../unpacked-sbx ;;
        extract_tar) rm -rf ../unpacked-tar && mkdir ../unpacked-tar ;;
    esac
}

measure_set() {
    local label=$1 files=$data/$2/files runs=$3
    declare -A took
    cd "$files"
    # One untimed round makes the archives that the extractions read, and warms the caches.
    for tool in "${tools[@]}"; do reset_output "$tool"; "$tool"; done
    for ((i = 0; i < runs; i++)); do
        for ((k = 0; k < ${#tools[@]}; k++)); do
            # An add makes its archive afresh, with the same bytes, so an extraction always finds one.
            tool=${tools[$(((i + k) % ${#tools[@]}))]}
            reset_output "$tool"
            sync
            took[$tool]+="$(time_ns "$tool") "
        done
    done
    cmp -s ../unpacked-sbx/f001.bin f001.bin || { echo "archive.sh: stowbox extract gave other bytes" >&2; exit 1; }
    # shellcheck disable=SC2086  # the lists are words
    {
        local add tar synced cpy extract untar
        add=$(median ${took[add_stowbox]}); tar=$(median ${took[add_tar]}); cpy=$(median ${took[copy_cp]})
        synced=$(median ${took[add_tar_sync]})
        extract=$(median ${took[extract_stowbox]}); untar=$(median ${took[extract_tar]})
    }
    echo "$label, median of $runs:"
    echo "  stowbox add     $(ms "$add") ms; tar -cf + sync $(ms "$synced") ms; tar -cf $(ms "$tar") ms;" \
        "cp $(ms "$cpy") ms; ratio to tar + sync $(ratio "$add" "$synced") (goal <= 1.1)," \
        "to tar $(ratio "$add" "$tar"), to cp $(ratio "$add" "$cpy")"
    echo "  stowbox extract $(ms "$extract") ms; tar -xf $(ms "$untar") ms; cp $(ms "$cpy") ms;" \
        "ratio to tar $(ratio "$extract" "$untar") (goal <= 1.1), to cp $(ratio "$extract" "$cpy")"
    cd - >/dev/null
}

make_set large 64 $((16 * 1024 * 1024))
make_set small 128 4096
machine
measure_set "64 files of 16 MiB" large "$runs"
measure_set "128 files of 4 KiB" small $((4 * runs))
echo "(the files stay in $data for the next run; remove that folder to free the space)"
