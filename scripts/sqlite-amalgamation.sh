#!/usr/bin/env bash
# Makes SQLite's amalgamation (the whole library in one C file, sqlite3.c, with its sqlite3.h) from Debian's own
# sqlite3 source package, with Debian's patches, once, into a cache folder, and prints that folder's path on its
# last line. The Windows builds compile it with their own compiler (FITMARK_SQLITE_AMALGAMATION,
# cmake/Sqlite.cmake), so the class book runs on the same SQLite on Windows as on Linux: the version is read from
# the host's libsqlite3-dev.
#
#   scripts/sqlite-amalgamation.sh    make it when the cache is missing, then print its path
#
# FITMARK_CACHE names the cache root (default ~/.cache/fitmark); the folder is keyed by the Debian version.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
    libsqlite3-dev  # the host's SQLite, whose version is made
    dpkg-dev        # dpkg-source unpacks the source package
    gcc make        # the amalgamation's generators (the parser generator, the keyword hash) are built for the host
    tcl             # tclsh runs the scripts that join the sources into one file; no Tcl library is built
)
"$root/scripts/deps.sh" "${packages[@]}" >&2

version=$(dpkg-query -W -f='${Version}' libsqlite3-dev)  # e.g. 3.40.1-2+deb12u2
cache=${FITMARK_CACHE:-$HOME/.cache/fitmark}
folder=$cache/sqlite-$version
# One at a time: a second copy waits for the first one's and then finds the cache.
mkdir -p "$cache"
exec 9>"$folder.lock"
flock 9
if [ -f "$folder/.complete" ]; then
    echo "$folder"
    exit 0
fi

work=$folder.work
rm -rf "$work" "$folder"
mkdir -p "$work/build" "$folder"
src=$("$root/scripts/debian-source.sh" "sqlite3=$version" "$work")
# Only the amalgamation: configured for the host without the Tcl extension or the shell's line editing, and made
# without #line directives (as Debian makes it), so that a compiler's messages point into sqlite3.c itself.
(cd "$work/build" && "$src/configure" --disable-tcl --disable-readline >configure.log 2>&1 &&
    make sqlite3.c AMALGAMATION_LINE_MACROS=--linemacros=0 >make.log 2>&1) ||
    { tail -n 40 "$work/build/configure.log" "$work/build/make.log" >&2; exit 1; }
cp "$work/build/sqlite3.c" "$work/build/sqlite3.h" "$folder/"
touch "$folder/.complete"
rm -rf "$work"
echo "SQLite's amalgamation $version made in $folder" >&2
echo "$folder"
