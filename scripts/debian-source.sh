#!/usr/bin/env bash
# Fetches one of Debian's source packages through a private apt configuration (the machine's own sources and lists
# stay untouched) and unpacks it with Debian's patches applied (dpkg-source, from dpkg-dev):
#
#   scripts/debian-source.sh PACKAGE=VERSION FOLDER    prints the unpacked source's folder, inside FOLDER
#
# The Windows builds of Qt (scripts/qt-windows.sh) and SQLite (scripts/sqlite-amalgamation.sh) start from it.
set -euo pipefail
package=$1 folder=$2

mkdir -p "$folder/apt/lists/partial" "$folder/apt/cache/archives/partial"
{
    echo "deb-src http://deb.debian.org/debian bookworm main"
    echo "deb-src http://deb.debian.org/debian bookworm-updates main"
    echo "deb-src http://deb.debian.org/debian-security bookworm-security main"
} >"$folder/apt/sources.list"
apt_private=(
    -o "Dir::Etc::SourceList=$folder/apt/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
    -o "Dir::State::Lists=$folder/apt/lists" -o "Dir::Cache=$folder/apt/cache"
    -o "Dir::State::status=/var/lib/dpkg/status"
)
apt-get "${apt_private[@]}" update -qq >&2
(cd "$folder" && apt-get "${apt_private[@]}" source -qq "$package" >&2)
find "$folder" -mindepth 1 -maxdepth 1 -type d -name "${package%%=*}-*" | head -n1
