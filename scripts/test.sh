#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless; then builds and runs
# the whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
# At its end, whether it passed or stopped, it prints how long each phase took.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Each phase's name and seconds, printed as a table when the command ends.
phases=()
started=$(date +%s)
phase() {
    local name=$1 start
    shift
    start=$(date +%s)
    "$@"
    phases+=("$(printf '%6d s  %s' $(($(date +%s) - start)) "$name")")
}
report_phases() {
    local status=$?
    echo "== Time per phase"
    [ ${#phases[@]} -eq 0 ] || printf '%s\n' "${phases[@]}"
    [ "$status" -eq 0 ] || echo "   (stopped in the next phase, exit status $status)"
    printf '%6d s  the whole test command\n' $(($(date +%s) - started))
}
trap report_phases EXIT

phase "packages" "$root/scripts/deps.sh" --test

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

linux_suite() {
    "$root/scripts/build.sh" "$root/$1" "${@:2}"
    "$root/scripts/fetch-csv-spectrum.sh" "$root/$1"
    ctest --test-dir "$root/$1" --output-on-failure -j2
}
phase "Linux build and suite" linux_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
phase "Linux build and suite under ASan and UBSan" linux_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DFITMARK_SANITIZE=ON

# Every fuzz harness for a few seconds on its seeds and corpus (scripts/fuzz.sh SECONDS runs them longer).
phase "fuzz harnesses" "$root/scripts/fuzz.sh" 5

# The Windows build, its tests under Wine and the walks of the windowed programs.
phase "Windows builds, suites and walks under Wine" "$root/scripts/test-windows.sh"

# The Debian package as a packager builds it (Release, warnings not errors), checked by lintian, then unpacked
# read-only and used by an unprivileged user (tests/install/).
package_tests() {
    local package
    package=$("$root/scripts/package.sh")
    "$root/tests/install/installed-package.sh" "$package" "$root/build/tests/install/plugins/generic/libdriveprograms.so"
    # The Windows downloads that scripts/package.sh made beside it, under Wine: the installer installed and
    # uninstalled silently, the portable zip run from where it is unpacked; the 32-bit ones when they were made and
    # Wine's 32-bit half runs them.
    local arch
    for arch in win64 win32; do
        [ -f "$(ls "$root"/build-package/fitmark-*-$arch.zip 2>/dev/null)" ] || continue
        if [ "$arch" = win32 ] && ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
            echo "The 32-bit downloads are not tried: Wine's 32-bit half is not installed or does not run here" \
                "(scripts/wine32.sh adds it, or says why it cannot run)"
            continue
        fi
        "$root/tests/windows/installer.sh" "$(ls "$root"/build-package/fitmark-*-$arch-setup.exe)" \
            "$(ls "$root"/build-package/fitmark-*-$arch.zip)" \
            "$root/build-$arch/tests/install/plugins/generic/libdriveprograms.dll"
    done
}
phase "packages built and installed (Debian, Windows)" package_tests
