#!/usr/bin/env bash
# Builds an optimised copy in build-package/ and makes the Debian package there; prints
# the package's path. Install it with: sudo apt install ./build-package/velmo_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build=${PACKAGE_BUILD_DIR:-build-package}
# GCC 12 gives false -Wrestrict warnings at -O3, so this build does not treat them as errors.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMO_WERROR=OFF >/dev/null
cmake --build "$build" --target package_files
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/velmo_*.deb
