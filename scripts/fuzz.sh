#!/usr/bin/env bash
# The long fuzzing run: every fuzz target for FUZZ_SECONDS seconds (300 unless told otherwise), one
# after the other, each with its corpus kept in $BUILD_DIR/fuzz-corpus/<target> between runs. Stops
# at the first crash, hang, leak or sanitizer report (libFuzzer writes the input that caused it as
# crash-*, timeout-* or leak-* in the current folder); at the end prints each target's executions
# and the total.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
SECONDS_EACH="${FUZZ_SECONDS:-300}"
FUZZ_DIR="$BUILD_DIR/fuzz/fuzz"
if [ ! -d "$FUZZ_DIR" ]; then
  echo "fuzz: no fuzz targets in $FUZZ_DIR (they need clang and libclang-rt-14-dev)" >&2
  exit 1
fi

declare -A SEEDS=(
  [content]="content/scenes content/prefabs content/resources content/controllers"
  [gltf]="content/models"
  [timeline]="tests/app/fixtures"
  [store]=""
)
total=0
report=""
for target in content gltf timeline store; do
  corpus="$BUILD_DIR/fuzz-corpus/$target"
  mkdir -p "$corpus"
  log="$BUILD_DIR/fuzz-$target.log"
  echo "== $target ($SECONDS_EACH s)"
  # shellcheck disable=SC2086
  if ! "$FUZZ_DIR/${target}_fuzz" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2560 \
      -print_final_stats=1 "$corpus" ${SEEDS[$target]} >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz: $target found a problem; see $log" >&2
    exit 1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  total=$((total + runs))
  report+="$(printf '%-10s %12d executions\n' "$target" "$runs")"$'\n'
done
printf '%s' "$report"
printf '%-10s %12d executions, no crash, hang or sanitizer report\n' "total" "$total"
