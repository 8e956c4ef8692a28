#!/usr/bin/env bash
# Plays the built-in tour with velmora-headless, then in the web page in a real headless Chromium,
# and compares them (browser_tour.mjs). Exits 77, saying why, when something it needs is missing.
set -euo pipefail
headless=$1 page=$2 out=$3 missing=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
skip() {
  echo "browser tour skipped: $1"
  exit 77
}
[ -z "$missing" ] || skip "$missing"
[ -f "$page/index.html" ] && [ -f "$page/velmora.wasm" ] || skip "the web page is not built in $page"
command -v node >/dev/null || skip "node is not installed; scripts/deps.sh --web installs it"
chromium=${VELMORA_CHROMIUM:-$(command -v chromium || command -v chromium-browser || command -v google-chrome || true)}
[ -n "$chromium" ] || skip "chromium is not installed; scripts/deps.sh --web installs it"
[ -d "$here/node_modules/playwright-core" ] || skip "the npm packages of tests/web are not installed; scripts/deps.sh --web installs them"

rm -rf "$out"
mkdir -p "$out"
"$headless" --out "$out/headless" >/dev/null
node "$here/browser_tour.mjs" --page "$page" --headless "$out/headless" --out "$out" --chromium "$chromium"
