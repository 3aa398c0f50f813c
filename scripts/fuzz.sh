#!/usr/bin/env bash
# Fuzzes every target for the given number of seconds (default 600), all at once, starting
# from the seed corpora; what a run finds stays in the build folder, never in the corpora.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
build=${ASAN_BUILD_DIR:-build-asan}
targets=(ActivityDatabaseFuzz HistoryFuzz ProfileLineFuzz IniFileFuzz PostRequestFuzz)

scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMO_SANITIZE=ON -DVELMO_FUZZ=ON >/dev/null
cmake --build "$build" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for target in "${targets[@]}"; do
  work="$build/fuzz-work/$target"
  mkdir -p "$work/corpus" "$work/findings"
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/findings/" "$work/corpus" "tests/fuzz/corpus/$target" >"$work/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${targets[$i]}: clean, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-work/${targets[$i]}/log" | grep -o '[0-9]*$') runs"
  else
    echo "${targets[$i]}: FAILED, see $build/fuzz-work/${targets[$i]}/log" >&2
    failed=1
  fi
done
exit $failed
