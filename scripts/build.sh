#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh FOLDER [CMAKE OPTIONS...]
# The project's own builds treat warnings as errors (-DFITMARK_WERROR=OFF among the options turns that off).
set -euo pipefail
dir=$1
shift
cmake -S "$(dirname "$0")/.." -B "$dir" -G Ninja -DFITMARK_WERROR=ON "$@" >/dev/null
cmake --build "$dir"
