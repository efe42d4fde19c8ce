#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless; then builds and runs
# the whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" --test

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
"$root/scripts/fetch-csv-spectrum.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure -j2

"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DFITMARK_SANITIZE=ON
"$root/scripts/fetch-csv-spectrum.sh" "$root/build-asan"
ctest --test-dir "$root/build-asan" --output-on-failure -j2

# Every fuzz harness for a few seconds on its seeds and corpus (scripts/fuzz.sh SECONDS runs them longer).
"$root/scripts/fuzz.sh" 5

# The Windows build, its tests under Wine and the walks of the windowed programs.
"$root/scripts/test-windows.sh"

# The Debian package as a packager builds it (Release, warnings not errors), checked by lintian, then unpacked
# read-only and used by an unprivileged user (tests/install/).
package=$("$root/scripts/package.sh")
"$root/tests/install/installed-package.sh" "$package" "$root/build/tests/install/plugins/generic/libdrivefitmark.so"
# The Windows downloads that scripts/package.sh made beside it, under Wine: the installer installed and uninstalled
# silently, the portable zip run from where it is unpacked.
"$root/tests/windows/installer.sh" "$(ls "$root"/build-package/fitmark-*-win64-setup.exe)" \
    "$(ls "$root"/build-package/fitmark-*-win64.zip)" "$root/build-win64/tests/install/plugins/generic/libdrivefitmark.dll"
