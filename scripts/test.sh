#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test: once as the program
# ships, once more built by clang with AddressSanitizer and UndefinedBehaviorSanitizer in a
# second folder, where the fuzz targets also run over their seed corpora.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMO_WERROR="${VELMO_WERROR:-OFF}" >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

asan_build=${ASAN_BUILD_DIR:-build-asan}
CC=clang CXX=clang++ cmake -S . -B "$asan_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMO_WERROR="${VELMO_WERROR:-OFF}" \
  -DVELMO_SANITIZE=ON -DVELMO_FUZZ=ON >/dev/null
cmake --build "$asan_build"
# Any report, leaks included, ends the test program with a failing code.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:exitcode=23:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=exitcode=23
ctest --test-dir "$asan_build" --output-on-failure -j "$(nproc)"
