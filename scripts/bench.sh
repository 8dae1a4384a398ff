#!/usr/bin/env bash
# Runs every benchmark of the build; their reports say what each measures and the goal it has.
# The figures meant for outside tools are gathered in $BUILD_DIR/bench-report.json (see
# bench/support/BenchReport.h), started afresh by each run.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
export CREWFALL_BENCH_REPORT="$(pwd)/$BUILD_DIR/bench-report.json"
echo '{"figures": []}' > "$CREWFALL_BENCH_REPORT"
for b in "$BUILD_DIR"/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
echo "== figures for outside tools: $CREWFALL_BENCH_REPORT"
