#!/usr/bin/env bash
# The load test at full length: SECONDS (default 60) of tbsim on 252 tasks, eight tbpost
# loops on the other four and a Standard monitor on every task; prints the figures.
# Usage: scripts/load-test.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" --target load_tests
LOAD_SECONDS=${1:-60} QT_QPA_PLATFORM=offscreen "$build/tests/load_tests"
