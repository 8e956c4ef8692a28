#!/usr/bin/env bash
# Start-up and the tour, from outside the process: the median wall time of velmora-headless
# playing one shot at launch (process start, first frame drawn, written as PNG, process gone),
# and the whole tour's wall time and peak memory (/usr/bin/time -v).
# Usage: bench/startup.sh [build/bin/velmora-headless] [runs]
set -euo pipefail
bin=${1:-build/bin/velmora-headless}
runs=${2:-21}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'shot first\n' >"$tmp/first.txt"
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$bin" --script "$tmp/first.txt" --out "$tmp/first" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
done | sort -n | awk '{t[NR] = $1} END {printf "first frame on disk, process gone: median %.1f ms (fastest %.1f ms) of %d runs\n", t[int((NR + 1) / 2)] / 1000, t[1] / 1000, NR}'
/usr/bin/time -v "$bin" --out "$tmp/tour" 2>"$tmp/time.txt" >/dev/null
awk -F': ' '/Elapsed/ {print "tour wall time: " $2} /Maximum resident/ {printf "tour peak memory: %.1f MB\n", $2 / 1024}' "$tmp/time.txt"
