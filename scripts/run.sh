#!/usr/bin/env bash
# Installs what is missing, builds, and starts Fitmark (or Stowadd: scripts/run.sh stowadd).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo
"$root/build/bin/stowbox" || true
