#!/usr/bin/env bash
# Installs what is missing, builds, and starts Fitmark (or Stowadd: scripts/run.sh stowadd).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Fitmark unpacks build/bin/charts.sbx beside itself and removes that workspace when it ends.
case "${1:-fitmark}" in
    fitmark) exec "$root/build/bin/fitmark" ;;
    stowadd) exec "$root/build/bin/stowadd" ;;
    *) echo "usage: scripts/run.sh [stowadd]" >&2; exit 2 ;;
esac
