#!/usr/bin/env bash
# Fetches csv-spectrum, a published suite of CSV test files, with npm into a build folder for the CSV reader's
# test: scripts/fetch-csv-spectrum.sh BUILD_FOLDER. Installs npm when missing; quick when the suite is there.
set -euo pipefail
dir=$1/csv-spectrum
version=2.0.0
[ -f "$dir/node_modules/csv-spectrum/package.json" ] &&
    grep -q "\"version\": \"$version\"" "$dir/node_modules/csv-spectrum/package.json" && exit 0
if ! command -v npm >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: npm"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends npm >/dev/null
fi
mkdir -p "$dir"
npm install --prefix "$dir" --no-save --no-audit --no-fund --loglevel=error "csv-spectrum@$version" >/dev/null
