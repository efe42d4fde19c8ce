#!/bin/sh
# The emulator of the Windows builds: wine-run.sh PREFIX PROGRAM.exe [ARGUMENT...] runs one Windows program under
# Wine in the build's private Wine prefix. wine64 runs 32-bit programs too, through Wine's 32-bit half when that is
# installed.
#
# Wine starts its background services with the first program of a session, and they keep that program's output
# open after it ends, so a caller that reads the output to its end (CTest, test discovery) would wait for them.
# When no session is running for the prefix, one is started first, detached from the caller's output; it ends by
# itself half a minute after its last program.
set -eu
export WINEPREFIX="$1" WINEDEBUG=-all
shift
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine64
# A prefix made for 32-bit Windows (WINEARCH=win32) runs only under Wine's 32-bit half.
[ "${WINEARCH:-}" != win32 ] || wine=/usr/lib/wine/wine
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
persist_seconds=30

# A build's programs (FITMARK_MINGW_TRIPLE names the build's compiler) find the libraries they load on the Windows
# PATH: those of FITMARK_WINE_DLL_DIRS (folders separated by ":"; the Windows Qt's bin folder) and the compiler's
# runtime libraries, which Qt's load and the 32-bit programs load themselves. A download's programs (no compiler
# named) must bring their own, and find nothing more.
if [ -n "${FITMARK_MINGW_TRIPLE:-}" ]; then
    runtime=$(dirname "$("$FITMARK_MINGW_TRIPLE-g++-posix" -print-file-name=libstdc++-6.dll)")
    WINEPATH=""
    for folder in $(echo "${FITMARK_WINE_DLL_DIRS:-}:$runtime:/usr/$FITMARK_MINGW_TRIPLE/lib" | tr ':' ' '); do
        WINEPATH="$WINEPATH;Z:$folder"
    done
    export WINEPATH="${WINEPATH#;}"
fi

# Wine keeps the caller's QT_ variables from Windows programs, as they would be meant for the host's Qt, and passes
# a variable named with WINE before them on without it: the Qt settings given for the Windows program (the platform,
# the font folder, plugins) go on so.
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    eval "export WINE$name=\"\${$name}\""
done

# Starting a persistent wineserver succeeds only when none is running for the prefix; then the session is booted
# before any program runs. One starter at a time: tests start side by side. The session must not hold the lock.
# A new prefix is filled by that boot, without the programs' library folders on its PATH (the 32-bit compiler's
# folders there stop Wine's own 32-bit half from booting). A boot that still leaves the prefix without Windows' own
# libraries (one timed out on a busy machine) is tried again after the session is ended; what a failed boot said
# goes to the caller's errors, so that the log of the run shows it.
booted() { [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]; }
mkdir -p "$WINEPREFIX"
(
    flock 9
    boot_log=$WINEPREFIX/.boot.log
    for attempt in 1 2 3; do
        if "$wineserver" -p"$persist_seconds" </dev/null >"$boot_log" 2>&1 9>&-; then
            WINEPATH="" WINEDEBUG=fixme-all "$wine" wineboot </dev/null >>"$boot_log" 2>&1 9>&- || true
        fi
        booted && break
        echo "wine-run.sh: the Wine prefix $WINEPREFIX did not boot (try $attempt of 3); Wine said:" >&2
        sed 's/^/  /' "$boot_log" >&2
        "$wineserver" -k 2>/dev/null 9>&- || true
        "$wineserver" -w 2>/dev/null 9>&- || true
    done
    booted
) 9>"$WINEPREFIX/.session.lock"
exec "$wine" "$@"
