#!/usr/bin/env bash
# Runs the fuzz targets of a "fuzz" preset build, each for a bounded time, starting from the seeds
# committed beside it and with its dictionary. New inputs go to BUILD_DIR/fuzz-corpus, never into
# the source tree. A crash or a broken invariant fails the run and leaves the input that caused
# it in BUILD_DIR/fuzz-artifacts; replay it with: BUILD_DIR/tests/fuzz/TARGET INPUT
#
# Usage: run-fuzzers.sh BUILD_DIR                 every target, for its time in CI, two at a time
#                                                 (BRELVIK_FUZZ_JOBS: how many at a time)
#        run-fuzzers.sh BUILD_DIR TARGET SECONDS  one target, for as long as asked
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)

# Every target and its time in CI, in seconds.
ci_targets=(
  fuzz_calc:30
  fuzz_decode:60
  fuzz_option_list:30
  fuzz_value_text:30
  fuzz_table_set:30
  fuzz_channel_names:30
  fuzz_loxone_template:30
  fuzz_decode_input:30
  fuzz_decode_cli:30
  fuzz_frame_stream:30
  fuzz_telnet:30
)

if [ $# -ge 3 ]; then
  runs=("$2:$3")
else
  runs=("${ci_targets[@]}")
fi

mkdir -p "$build/fuzz-artifacts"
# Runs the target $1 for $2 seconds; prints its figures, or its log's end and why it failed.
fuzz() {
  local target=$1 seconds=$2
  local corpus=$build/fuzz-corpus/$target log=$build/fuzz-artifacts/$target.log
  mkdir -p "$corpus"
  local dict=()
  [ -f "$here/$target.dict" ] && dict=(-dict="$here/$target.dict")
  if ! "$build/tests/fuzz/$target" "$corpus" "$here/corpus/$target" "${dict[@]}" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/fuzz-artifacts/$target-" 2>"$log"; then
    tail -n 40 "$log" >&2
    echo "FAIL: $target; the input is in $build/fuzz-artifacts/" >&2
    return 1
  fi
  echo "== $target for $seconds s"
  grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "$log" || true
}

# Each target in a process of its own, as many at a time as BRELVIK_FUZZ_JOBS says; each one's
# lines are printed together once it has ended.
jobs=${BRELVIK_FUZZ_JOBS:-2}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
running=0 failures=0
for run in "${runs[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failures=$((failures + 1))
    running=$((running - 1))
  fi
  target=${run%%:*}
  fuzz "$target" "${run##*:}" >"$results/$target" 2>&1 &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failures=$((failures + 1))
  running=$((running - 1))
done
for run in "${runs[@]}"; do cat "$results/${run%%:*}"; done
if [ "$failures" -gt 0 ]; then
  echo "fuzzing: $failures target(s) failed" >&2
  exit 1
fi
echo "fuzzing: every target ran clean"
