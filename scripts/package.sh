#!/usr/bin/env bash
# Builds the Debian package as a packager builds it: a Release build in build-package/ without warnings as errors
# and without the test suites, then CPack makes build-package/fitmark_VERSION_ARCH.deb, its dependencies worked
# out by dpkg-shlibdeps, and lintian checks it (any error fails the script). Prints the package's path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-package
"$root/scripts/deps.sh"

# What packaging needs beyond scripts/deps.sh, installed when missing.
packages=(
    dpkg-dev      # dpkg-shlibdeps: the package's dependencies from the libraries it links
    librsvg2-bin  # rsvg-convert: the icons drawn at the usual sizes
    lintian       # the Debian package checks
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}" >&2
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Debian's build flags, with every hardening feature, as a package of the distribution gets them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cd "$root"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFITMARK_WERROR=OFF -DFITMARK_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" >&2
rm -f "$build"/fitmark_*.deb
(cd "$build" && cpack -G DEB >&2)
package=$(ls "$build"/fitmark_*.deb)

# Warnings that stay are listed, with their reasons, in the README's install section.
lintian --fail-on error "$package" >&2
echo "$package"
