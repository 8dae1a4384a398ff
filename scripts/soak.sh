#!/usr/bin/env bash
# The soak: the bot plays many levels (200 unless SOAK_LEVELS says otherwise) in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer (leak checking on), and the slicing kit's tests run
# in a build with ThreadSanitizer. Every sanitizer report is fatal and counted; the soak fails on
# the first report, a leak, a crash or a bot that cannot finish its level.
#
# Too long for the test command; run it with `make soak`. The builds live in build-asan/ and
# build-tsan/ (SOAK_ASAN_DIR, SOAK_TSAN_DIR), the logs of each run in <build>/soak/.
set -euo pipefail
cd "$(dirname "$0")/.."

LEVELS="${SOAK_LEVELS:-200}"
TSAN_LEVELS="${SOAK_TSAN_LEVELS:-20}"
JOBS="${SOAK_JOBS:-$(nproc)}"
ASAN_DIR="${SOAK_ASAN_DIR:-build-asan}"
TSAN_DIR="${SOAK_TSAN_DIR:-build-tsan}"

configure() {  # folder, sanitizers
  if [ ! -f "$1/build.ninja" ]; then
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCREWFALL_SANITIZE="$2" \
      -DCREWFALL_BENCH=OFF >/dev/null
  fi
}

# Sanitizer reports go to one file per process, so that parallel runs never mix them and nothing
# the game prints can hide one.
reports_in() { find "$1" -name 'sanitizer.*' -size +0 2>/dev/null | wc -l; }

echo "soak: building with AddressSanitizer and UndefinedBehaviorSanitizer in $ASAN_DIR"
configure "$ASAN_DIR" "address,undefined"
cmake --build "$ASAN_DIR" --target crewfall -j "$JOBS" >/dev/null
logs="$ASAN_DIR/soak"
rm -rf "$logs" && mkdir -p "$logs"
# The soak plays a copy of the content taken now, so that editing or regenerating content/ while
# it runs cannot hand a run a half-written file.
content="$PWD/$logs/content"
cp -r content "$content"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:log_path=$PWD/$logs/sanitizer"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$PWD/$logs/sanitizer"

echo "soak: the bot plays $LEVELS levels ($JOBS at a time)"
play_one() {  # level; prints the bot's line, or a failure line
  local n="$1" dir="$logs/level-$1"
  mkdir -p "$dir"
  if "$ASAN_DIR/crewfall" --headless --bot --level "$n" --fixed-dt --seed "$n" \
       --content "$content" --data-dir "$dir/data" >"$dir/out.txt" 2>"$dir/err.txt"; then
    tail -n 1 "$dir/out.txt"
  else
    echo "{\"level\": $n, \"failed\": true, \"exit\": $?}"
  fi
}
export -f play_one
export ASAN_DIR logs content
seq 1 "$LEVELS" | xargs -P "$JOBS" -I{} bash -c 'play_one {}' >"$logs/results.jsonl"

played=$(grep -c '"level"' "$logs/results.jsonl" || true)
won=$(grep -c '"won": true' "$logs/results.jsonl" || true)
failed=$(grep -c '"failed": true' "$logs/results.jsonl" || true)
asan_reports=$(reports_in "$logs")
leaks=$(cat "$logs"/sanitizer.* 2>/dev/null | grep -c 'ERROR: LeakSanitizer' || true)
echo "soak: $played levels played under ASan+UBSan, $won won, $failed failed runs," \
  "$asan_reports sanitizer reports ($leaks of them leaks)"

echo "soak: building with ThreadSanitizer in $TSAN_DIR"
configure "$TSAN_DIR" "thread"
# The slicing kit's own tests and those of the victim slicer that takes up its worker's cuts.
targets=""
# The list is read whole first: grep -q stopping at the first match would cut the pipe under the
# build tool, which then fails on SIGPIPE and the tests would be taken for missing.
help=$(cmake --build "$TSAN_DIR" --target help)
for t in engine_slicing_tests game_effects_tests; do
  if grep -q "^$t:" <<<"$help"; then targets="$targets $t"; fi
done
tsan_reports=0
tsan_failed=0
tlogs="$TSAN_DIR/soak"
rm -rf "$tlogs" && mkdir -p "$tlogs"
if [ -z "$targets" ]; then
  echo "soak: no slicing tests in this build; nothing to run under ThreadSanitizer"
else
  # shellcheck disable=SC2086
  cmake --build "$TSAN_DIR" --target $targets -j "$JOBS" >/dev/null
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:log_path=$PWD/$tlogs/sanitizer"
  for t in $targets; do
    exe=$(find "$TSAN_DIR/tests" -type f -name "$t" -perm -u+x | head -n 1)
    # Many repetitions: a race shows only when the worker's timing happens to expose it.
    if ! "$exe" --gtest_repeat=20 --gtest_brief=1 >"$tlogs/$t.txt" 2>&1; then
      echo "soak: $t failed under ThreadSanitizer (see $tlogs/$t.txt)"
      tsan_failed=$((tsan_failed + 1))
    fi
  done
fi
# The game itself under ThreadSanitizer: every kill the bot makes is cut on the slicing worker.
cmake --build "$TSAN_DIR" --target crewfall -j "$JOBS" >/dev/null
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:log_path=$PWD/$tlogs/sanitizer"
tsan_won=0
for n in $(seq 1 "$TSAN_LEVELS"); do
  if line=$("$TSAN_DIR/crewfall" --headless --bot --level "$n" --fixed-dt --seed "$n" \
              --content "$content" --data-dir "$tlogs/level-$n" 2>"$tlogs/level-$n.err.txt" |
              tail -n 1); then
    case "$line" in *'"won": true'*) tsan_won=$((tsan_won + 1)) ;; esac
  else
    echo "soak: level $n failed under ThreadSanitizer (see $tlogs/level-$n.err.txt)"
    tsan_failed=$((tsan_failed + 1))
  fi
done
tsan_reports=$(reports_in "$tlogs")
echo "soak: under ThreadSanitizer, 20 runs each of${targets:- no slicing tests} and $TSAN_LEVELS" \
  "bot-played levels ($tsan_won won): $tsan_failed failed, $tsan_reports sanitizer reports"

if [ "$played" -ne "$LEVELS" ] || [ "$failed" -ne 0 ] || [ "$asan_reports" -ne 0 ] ||
   [ "$tsan_reports" -ne 0 ] || [ "$tsan_failed" -ne 0 ]; then
  echo "soak: FAILED (logs in $logs and $tlogs)"
  exit 1
fi
echo "soak: passed"
