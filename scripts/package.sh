#!/usr/bin/env bash
# Builds the Debian package as a packager builds it: a Release build in build-package/ without warnings as errors
# and without the test suites, then CPack makes build-package/fitmark_VERSION_ARCH.deb, its dependencies worked
# out by dpkg-shlibdeps, and lintian checks it (any error fails the script). Prints the package's path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-package
# Besides the project's packages: dpkg-shlibdeps (dpkg-dev) works out the package's dependencies from the libraries
# it links, rsvg-convert (librsvg2-bin) draws the icons at the usual sizes, and lintian checks the package.
"$root/scripts/deps.sh" dpkg-dev librsvg2-bin lintian >&2

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFITMARK_WERROR=OFF -DFITMARK_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" >&2
rm -f "$build"/fitmark_*.deb
(cd "$build" && cpack -G DEB >&2)
package=$(ls "$build"/fitmark_*.deb)

# Warnings that stay are listed, with their reasons, in the README's install section.
lintian --fail-on error "$package" >&2
echo "$package"
