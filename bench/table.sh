#!/usr/bin/env bash
# Prints the table of bench/README.md: every benchmark's median of five runs on one core, each
# beside its reference (the same name ending in _Pixman, or _Libpng) and the ratio of the two, and
# beside Qt's raster painter (the name ending in _Qt, where Qt was found), from every benchmark
# program (velmora-bench and the scenes' own).
# Usage: bench/table.sh [build/bin] [benchmark filter, such as Scene]
set -euo pipefail
bin=${1:-build/bin}
filter=${2:-.}
core=${VELMORA_BENCH_CORE:-$(($(nproc) - 1))}
for program in "$bin"/velmora-bench "$bin"/velmora-*-bench; do
  [ -x "$program" ] || continue
  taskset -c "$core" "$program" --benchmark_filter="$filter" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_color=false 2>/dev/null || true
done |
  awk '
    $1 ~ /_median$/ {
      name = $1; sub(/_median$/, "", name)
      unit = $3
      t = $2 * (unit == "ns" ? 1e-6 : unit == "us" ? 1e-3 : unit == "s" ? 1e3 : 1)
      time[name] = t; order[++n] = name
    }
    function show(t) { return t < 0.1 ? sprintf("%.1f µs", t * 1000) : sprintf("%.2f ms", t) }
    END {
      print "| benchmark | median | reference | ratio | Qt | ratio to Qt |"
      print "|---|---:|---:|---:|---:|---:|"
      for (i = 1; i <= n; ++i) {
        name = order[i]
        if (name ~ /_(Pixman|Libpng|Qt)$/) continue
        ref = ""
        if ((name "_Pixman") in time) ref = name "_Pixman"
        if ((name "_Libpng") in time) ref = name "_Libpng"
        qt = (name "_Qt") in time ? name "_Qt" : ""
        row = sprintf("| %s | %s |", name, show(time[name]))
        row = row (ref == "" ? " | |" : sprintf(" %s | %.2f × |", show(time[ref]), time[name] / time[ref]))
        row = row (qt == "" ? " | |" : sprintf(" %s | %.2f × |", show(time[qt]), time[name] / time[qt]))
        print row
      }
    }'
