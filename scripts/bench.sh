#!/usr/bin/env bash
# Builds an optimised copy and runs every benchmark; each prints our figure, the floor's
# and their ratio from the same run. Exits non-zero when a ratio is over its budget.
set -uo pipefail
cd "$(dirname "$0")/.."

build=${BENCH_BUILD_DIR:-build-bench}
# GCC 12 gives false -Wrestrict warnings at -O3, so this build does not treat them as errors.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMO_WERROR=OFF >/dev/null || exit 1
cmake --build "$build" --target tick_bench reader_bench history_bench save_bench post_bench timeline_bench velmo_bench tbtop_bench >/dev/null || exit 1

status=0
run() {
    echo
    echo "== $1"
    "$build/bench/$1" "${@:2}" 2>/dev/null | sed -n '/^measure/,$p' || status=1
}
# Repetitions in random order keep a drift of the machine from favouring either side.
repeat=(--benchmark_repetitions=12 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true)
run tick_bench "${repeat[@]}"
run reader_bench "${repeat[@]}"
run history_bench "${repeat[@]}"
run save_bench "${repeat[@]}"
run post_bench
# No floor to hold these against: the memory for all tasks and the costs of the timeline.
echo
echo "== timeline_bench"
"$build/bench/timeline_bench" 2>/dev/null || status=1
echo
echo "== velmo_bench (about four minutes)"
"$build/bench/velmo_bench" 2>/dev/null || status=1
echo
echo "== tbtop_bench (about three minutes)"
"$build/bench/tbtop_bench" 2>/dev/null || status=1
exit $status
