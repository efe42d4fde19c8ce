#!/usr/bin/env bash
# Builds the Windows downloads of one Windows build (scripts/windows-build.sh) in build-package/:
#
#   scripts/package-windows.sh [win64]   from build-win64: fitmark-VERSION-win64.zip, fitmark-VERSION-win64-setup.exe
#   scripts/package-windows.sh win32     from build-win32 (with the 32-bit Qt): the same, named win32
#
#   fitmark-VERSION-ARCH.zip        the portable folder: the programs, the command-line tools, charts.sbx, the
#                                   sample roster, and the Qt and compiler libraries and plugins they load
#   fitmark-VERSION-ARCH-setup.exe  the installer (NSIS, packaging/windows/fitmark.nsi)
#
# The libraries are found by reading which libraries each program and plugin loads (objdump -p), over and over
# until none is missing, in the Windows Qt's bin folder and the compiler's runtime folders; every program and
# library ships without its debug information. Prints the two paths.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:-win64}
case $arch in
    win64) triple=x86_64-w64-mingw32 ;;
    win32) triple=i686-w64-mingw32 ;;
    *) echo "usage: $0 [win64|win32]" >&2; exit 2 ;;
esac
build=$root/build-$arch
if [ "$arch" = win64 ]; then
    "$root/scripts/windows-build.sh" win64
    qt=$("$root/scripts/qt-windows.sh" | tail -n 1)
else
    # The 32-bit build is made by scripts/windows-build.sh with the 64-bit one; its Qt is never built from here.
    qt=$("$root/scripts/qt-windows.sh" win32 --cached)
    [ -f "$build/bin/fitmark.exe" ] || { echo "no 32-bit Windows programs in $build (scripts/windows-build.sh)" >&2; exit 1; }
fi
out=$root/build-package
version=$(sed -n 's/^project(Fitmark VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=fitmark-$version-$arch
work=$out/windows-$arch
stage=$work/$name
rm -rf "$work" "$out/$name.zip" "$out/$name-setup.exe"
mkdir -p "$stage"

# The programs, the charts, the sample roster, and the licence in Windows text.
for program in fitmark stowadd fitmark-class stowbox fitmark-batch; do cp "$build/bin/$program.exe" "$stage/"; done
cp "$build/bin/charts.sbx" "$root/data/sample-roster.csv" "$stage/"
sed 's/$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"

# Liberation Sans, which Fitmark's windows are drawn for and a Windows PC lacks, with its licence (the SIL Open Font
# License, which allows it to ship with the programs); Fitmark loads it from there.
mkdir -p "$stage/fonts"
cp /usr/share/fonts/truetype/liberation2/LiberationSans-{Regular,Bold,Italic,BoldItalic}.ttf "$stage/fonts/"
sed 's/$/\r/' /usr/share/doc/fonts-liberation2/copyright >"$stage/fonts/LICENSE-Liberation.txt"

# Qt's plugins go beside the programs, where Qt looks first: the windows platform, the Windows styles, and the
# printing support where Qt has it as a plugin.
for kind in platforms styles printsupport; do
    for plugin in "$qt/plugins/$kind"/*.dll; do
        [ -f "$plugin" ] || continue
        case $(basename "$plugin") in qoffscreen.dll | qminimal.dll | qdirect2d.dll) continue ;; esac
        mkdir -p "$stage/$kind"
        cp "$plugin" "$stage/$kind/"
    done
done
test -f "$stage/platforms/qwindows.dll"

# Every library that a program or library of the folder loads and that is not the system's, found where the
# Windows Qt and the compiler keep theirs.
library_folders=("$qt/bin" "$(dirname "$("$triple-g++-posix" -print-file-name=libstdc++-6.dll)")" "/usr/$triple/lib")
# Prints nothing, and succeeds, for a library of the system.
find_library() {
    local folder found
    for folder in "${library_folders[@]}"; do
        found=$(find "$folder" -maxdepth 1 -iname "$1" -print -quit 2>/dev/null)
        if [ -n "$found" ]; then
            echo "$found"
            return
        fi
    done
}
pending=("$stage"/*.exe "$stage"/*/*.dll)
while [ ${#pending[@]} -gt 0 ]; do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    while read -r library; do
        [ -e "$stage/$library" ] && continue
        source=$(find_library "$library")
        [ -n "$source" ] || continue # a library of the system
        cp "$source" "$stage/$library"
        pending+=("$stage/$library")
    done < <("$triple-objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p')
done

# Debug information is of no use on a school's PC (the C++ library alone is 24 MB with it, 4 MB without).
find "$stage" \( -iname "*.exe" -o -iname "*.dll" \) -print0 | xargs -0 "$triple-strip" --strip-unneeded

# The portable download keeps the programs' settings and recovery copies in its own settings folder and leaves the
# PC as it found it; the installed programs use the system's places, so the installer has no such folder.
mkdir "$stage/settings"
printf '%s\r\n' "Fitmark keeps its settings and the class sheet's recovery copies in this folder, so that a" \
    "portable copy leaves the PC as it found it. Without this folder, the programs use the PC's places." \
    >"$stage/settings/README.txt"
(cd "$work" && zip -qr9 "$out/$name.zip" "$name")
rm -r "$stage/settings"

"$root/scripts/windows-installer.sh" "$stage" "$out/$name-setup.exe" "$arch" "$version" "$build/icons/setup.ico"

echo "$out/$name.zip"
echo "$out/$name-setup.exe"
