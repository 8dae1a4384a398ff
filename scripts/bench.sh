#!/usr/bin/env bash
# Runs every benchmark of the build; their reports say what each measures and the goal it has.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
# One run of every benchmark leaves one report of their figures for outside tools.
export CREWFALL_BENCH_REPORT="$PWD/$BUILD_DIR/bench-report.json"
rm -f "$CREWFALL_BENCH_REPORT"
for b in "$BUILD_DIR"/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
