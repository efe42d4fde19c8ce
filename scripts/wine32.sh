#!/usr/bin/env bash
# Installs Wine's 32-bit half (Debian's wine32:i386), which runs the 32-bit Windows programs, when it is missing:
# adds the i386 architecture to dpkg, reads the package lists, and says what the install brings before it runs it:
# the new packages, and the installed ones that it upgrades in place (shared libraries that both architectures
# must have at the same version).
#
#   scripts/wine32.sh
set -euo pipefail

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
# Installed, it runs only where the kernel runs 32-bit programs: one built or booted without its IA-32 emulation
# (ia32_emulation=off) refuses every 32-bit program, Wine's 32-bit loader included.
say_installed() {
    echo "wine32:i386 is installed ($(dpkg-query -W -f='${Version}' wine32:i386))."
    /usr/lib/wine/wine --version >/dev/null 2>&1 ||
        echo "It cannot run here: this machine's kernel runs no 32-bit program (its IA-32 emulation is off)."
}
if installed wine32:i386; then
    say_installed
    exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "Adding the i386 architecture to dpkg."
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get -o DPkg::Lock::Timeout=600 update -qq

# What the install would do, from apt's simulation: "Inst NAME [OLD] (NEW ...)" for each package, with the old
# version only when the package is installed already.
plan=$(apt-get -s install --no-install-recommends wine32:i386 | sed -n 's/^Inst //p')
new=$(grep -v '^[^ ]* \[' <<<"$plan" | cut -d' ' -f1 || true)
upgraded=$(sed -n 's/^\([^ ]*\) \[\([^]]*\)\] (\([^ ]*\).*/\1 \2 -> \3/p' <<<"$plan")
echo "Installing wine32:i386: $(wc -l <<<"$new") new packages:"
fmt -w 118 <<<"$new" | sed 's/^/  /'
if [ -n "$upgraded" ]; then
    echo "and upgrading $(wc -l <<<"$upgraded") installed packages in place:"
    sed 's/^/  /' <<<"$upgraded"
fi
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends wine32:i386 >/dev/null
say_installed
