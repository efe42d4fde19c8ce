#!/usr/bin/env bash
# Installs the Debian packages the project needs that are not installed yet, and the packages named as arguments:
#   scripts/deps.sh [--test] [PACKAGE...]
# Without --test: what building and running the programs need (scripts/run.sh, scripts/package.sh). With --test:
# what the test suites, the sanitizer builds and the fuzz harnesses need besides (scripts/test.sh, scripts/fuzz.sh).
# Quick when everything is in place: it only asks dpkg, and runs apt-get only for what is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev          # Widgets, Test and PrintSupport for the windowed programs
    libgl-dev             # Qt6Gui's CMake package requires the OpenGL headers
    qt6-qpa-plugins       # Qt's X11 and Wayland plugins, which show the windows on a desktop
    fonts-liberation2     # the narrow sans-serif that Fitmark's window layouts are drawn for
    libsqlite3-dev        # SQLite's C library: the class book
)
testing=(
    libgtest-dev          # the test suites
    locales               # locale sources: the archive tests read stamps under a generated day-first locale
    fonts-dejavu-core     # a font for headless window tests and screenshots
    clang-14 libclang-rt-14-dev  # libFuzzer and the sanitizers' runtime for the fuzz harnesses
    poppler-utils         # pdftotext, pdfinfo and pdffonts read the class report back in its tests
)
if [ "${1:-}" = --test ]; then
    shift
    packages+=("${testing[@]}")
fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
