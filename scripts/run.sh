#!/usr/bin/env bash
# Installs what is missing, builds, and starts Fitmark (or Stowadd: scripts/run.sh stowadd; the class sheet on the
# sample roster: scripts/run.sh class).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Fitmark unpacks build/bin/charts.sbx beside itself and removes that workspace when it ends.
case "${1:-fitmark}" in
    fitmark) exec "$root/build/bin/fitmark" ;;
    stowadd) exec "$root/build/bin/stowadd" ;;
    class) exec "$root/build/bin/fitmark-class" "$root/data/sample-roster.csv" ;;
    *) echo "usage: scripts/run.sh [stowadd|class]" >&2; exit 2 ;;
esac
