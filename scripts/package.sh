#!/usr/bin/env bash
# Builds the Debian package as a packager builds it: a Release build in build-package/ without warnings as errors
# and without the test suites, with Debian's hardening flags, then CPack makes build-package/fitmark_VERSION_ARCH.deb,
# its dependencies worked out by dpkg-shlibdeps and every file in it dated by the package's changelog, and lintian
# checks it (any error fails the script). Then the Windows downloads (scripts/package-windows.sh:
# fitmark-VERSION-win64.zip and fitmark-VERSION-win64-setup.exe, and the win32 ones when the 32-bit build has its
# windowed programs). Prints the Debian package's path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-package
# Besides what building needs: dpkg-buildflags, dpkg-parsechangelog and dpkg-shlibdeps (dpkg-dev) give the flags,
# the date and the package's dependencies, rsvg-convert (librsvg2-bin) draws the icons at the usual sizes, and
# lintian checks the package.
"$root/scripts/deps.sh" dpkg-dev librsvg2-bin lintian >&2

# Debian's hardening flags, as a Debian build gets them: fortified functions, the stack protector, read-only
# relocations bound at start (bindnow) and position-independent programs. Relative to the source folder
# (-ffile-prefix-map), so that no build folder's path ends up in the programs.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flag() { (cd "$root" && dpkg-buildflags --get "$1"); }
cxxflags="$(flag CPPFLAGS) $(flag CXXFLAGS)"
ldflags=$(flag LDFLAGS)

# Reproducible dates: every file in the package bears the date of the changelog's latest entry (CPack dates the
# package's files by SOURCE_DATE_EPOCH), unless the caller names another.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$root/share/changelog" -STimestamp)}
export SOURCE_DATE_EPOCH

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFITMARK_WERROR=OFF -DFITMARK_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" >&2
rm -f "$build"/fitmark_*.deb
(cd "$build" && cpack -G DEB >&2)
package=$(ls "$build"/fitmark_*.deb)

# Any error fails, and so does a note about hardening; the notes that stay are listed, with their reasons, in
# docs/packaging.md.
notes=$(lintian --display-info --fail-on error "$package") || {
    echo "$notes" >&2
    exit 1
}
[ -z "$notes" ] || echo "$notes" >&2
if grep -qE '^[EWI]: [^ ]+: hardening-' <<<"$notes"; then
    echo "lintian: the programs lack Debian's hardening" >&2
    exit 1
fi

# The Windows downloads beside the Debian package: the portable zip and the installer, for 64-bit Windows and, when
# the 32-bit build has its windowed programs (the 32-bit Qt is there), for 32-bit Windows.
"$root/scripts/package-windows.sh" win64 >&2
if [ -f "$root/build-win32/bin/fitmark.exe" ]; then
    "$root/scripts/package-windows.sh" win32 >&2
else
    rm -f "$build"/fitmark-*-win32.zip "$build"/fitmark-*-win32-setup.exe
fi
echo "$package"
