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

now_ns() {
    date +%s%N
}

# Nanoseconds that the command takes.
time_ns() {
    local start end
    start=$(now_ns)
    "$@"
    end=$(now_ns)
    echo $((end - start))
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
