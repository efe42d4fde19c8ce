#!/usr/bin/env bash
# Makes the Windows installer of a staged portable folder (packaging/windows/fitmark.nsi, with makensis):
#
#   scripts/windows-installer.sh STAGE SETUP.exe ARCH VERSION [ICON]
#
# The installer installs every file and folder of STAGE, and its uninstaller removes exactly those. ARCH is win64
# or win32; without ICON the installer carries NSIS's own. scripts/package-windows.sh makes the downloads' installer
# with it, and tests/windows/installer.sh an earlier version's, to upgrade from.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
stage=$(realpath "$1")
setup=$(realpath -m "$2")
arch=$3
version=$4
icon=${5:-/usr/share/nsis/Contrib/Graphics/Icons/modern-install.ico}
lists=$(mktemp -d)
trap 'rm -rf "$lists"' EXIT

# The installer's file list, and the uninstaller's list of the same files, then its folders deepest first.
{
    find "$stage" -mindepth 1 -type d -printf '%P\n' | sort | while read -r folder; do
        echo "SetOutPath \"\$INSTDIR\\${folder//\//\\}\""
        find "$stage/$folder" -maxdepth 1 -type f -printf "File \"$stage/$folder/%f\"\n"
    done
    echo 'SetOutPath "$INSTDIR"'
    find "$stage" -maxdepth 1 -type f -printf "File \"$stage/%f\"\n"
} >"$lists/files.nsh"
{
    find "$stage" -mindepth 1 -type f -printf '%P\n' | sort | while read -r file; do
        echo "Delete \"\$INSTDIR\\${file//\//\\}\""
    done
    find "$stage" -mindepth 1 -type d -printf '%P\n' | sort -r | while read -r folder; do
        echo "RMDir \"\$INSTDIR\\${folder//\//\\}\""
    done
} >"$lists/remove.nsh"
makensis -V2 -DVERSION="$version" -DARCH="$arch" -DSTAGE="$stage" -DICON="$icon" -DOUTFILE="$setup" \
    -DSIZE_KB="$(du -sk "$stage" | cut -f1)" -DFILE_LIST="$lists/files.nsh" -DREMOVE_LIST="$lists/remove.nsh" \
    "$root/packaging/windows/fitmark.nsi" >&2
