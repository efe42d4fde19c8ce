# Shared by the benchmark scripts (sourced): the build they time, a clock, medians and ratios.
# Every figure is a ratio of medians over runs that alternate their order, measured side by side in one run of
# the script; nothing here asserts an absolute time.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${FITMARK_BENCH_BUILD:-$root/build-bench}

# Installs what the project needs, configures the optimised benchmark build once and builds the given targets.
bench_build() {
    "$root/scripts/deps.sh"
    [ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" --target "$@" >/dev/null
}

# Installs the Debian packages of the given commands when one is missing.
bench_require() {
    local missing=()
    local command package
    for pair in "$@"; do
        command=${pair%%:*}
        package=${pair#*:}
        command -v "$command" >/dev/null || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Sets the named variable to the wall clock in nanoseconds, read by the shell itself: a command substitution or a
# program started to read it would add its own start to every figure. (The shell's clock has microseconds; its
# decimal mark follows the locale.)
clock_ns() {
    printf -v "$1" '%s000' "${EPOCHREALTIME//[!0-9]/}"
}

# Nanoseconds that the command takes.
time_ns() {
    local start end
    clock_ns start
    "$@"
    clock_ns end
    echo $((end - start))
}

# Times two commands RUNS times, alternating which goes first, and prints their medians in nanoseconds:
# time_alternating RUNS FIRST SECOND
time_alternating() {
    local runs=$1 first=$2 second=$3 i
    local firstTimes=() secondTimes=()
    for ((i = 0; i < runs; i++)); do
        if ((i % 2)); then
            secondTimes+=("$(time_ns "$second")"); firstTimes+=("$(time_ns "$first")")
        else
            firstTimes+=("$(time_ns "$first")"); secondTimes+=("$(time_ns "$second")")
        fi
    done
    echo "$(median "${firstTimes[@]}") $(median "${secondTimes[@]}")"
}

# The median of the numbers given as arguments.
median() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# a / b with two decimals.
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

# Nanoseconds as milliseconds with one decimal.
ms() {
    awk -v n="$1" 'BEGIN { printf "%.1f", n / 1e6 }'
}

# The machine the figures come from.
machine() {
    local cpu
    cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
    echo "machine: $cpu, $(nproc) cores, $(free -g | awk '/Mem:/ { print $2 }') GiB; load: $(cut -d' ' -f1-3 /proc/loadavg)"
}

# Writes a roster of the given number of made-up cadets to the file: results spread over every chart's rows, both
# genders, runs as seconds and as minutes:seconds.
bench_roster() {
    awk -v rows="$1" 'BEGIN {
        srand(7)
        print "name,gender,situps,pullups,pushups,run,jump"
        for (i = 1; i <= rows; i++) {
            run = (i % 3) ? sprintf("%d:%02d", 1 + int(rand() * 3), int(rand() * 60)) : 60 + int(rand() * 180)
            printf "Cadet %06d,%s,%d,%d,%d,%s,%d\n", i, (i % 2) ? "M" : "F", rand() * 80, rand() * 30, rand() * 70, run,
                40 + rand() * 60
        }
    }' >"$2"
}
