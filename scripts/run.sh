#!/usr/bin/env bash
# Installs what building and running need, builds the programs, and starts Fitmark (or Stowadd: scripts/run.sh
# stowadd; the class sheet on the sample roster: scripts/run.sh class; on the sample class book: scripts/run.sh book).
# Only the programs and the chart archive are built, without the test suites and without warnings as errors, in
# build-run/, a folder of its own, so that it and scripts/test.sh's build/ never rebuild each other's files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-run
case "${1:-fitmark}" in
    fitmark | stowadd) program=("$build/bin/${1:-fitmark}") ;;
    class) program=("$build/bin/fitmark-class" "$root/data/sample-roster.csv") ;;
    # The sample book is made by the build beside the programs; the sheet keeps every edit in it.
    book) program=("$build/bin/fitmark-class" "$build/bin/sample-class.fitbook") ;;
    *) echo "usage: scripts/run.sh [stowadd|class|book]" >&2; exit 2 ;;
esac

"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFITMARK_TESTS=OFF -DFITMARK_WERROR=OFF \
    >/dev/null
cmake --build "$build" --target fitmark stowadd fitmark-class stowbox fitmark-batch charts_archive sample_book

# Fitmark unpacks build-run/bin/charts.sbx beside itself and removes that workspace when it ends.
exec "${program[@]}"
