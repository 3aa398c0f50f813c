#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test: once as the program
# ships, once more with AddressSanitizer and UndefinedBehaviorSanitizer in a second folder.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMO_WERROR="${VELMO_WERROR:-OFF}" >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

asan_build=${ASAN_BUILD_DIR:-build-asan}
cmake -S . -B "$asan_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMO_WERROR="${VELMO_WERROR:-OFF}" \
  -DVELMO_SANITIZE=ON >/dev/null
cmake --build "$asan_build"
# Any report, leaks included, ends the test program with a failing code.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:exitcode=23:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=exitcode=23
ctest --test-dir "$asan_build" --output-on-failure -j "$(nproc)"
