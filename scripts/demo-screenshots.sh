#!/usr/bin/env bash
# Pictures of the demo at 96 and 144 dots per inch: scripts/demo.sh runs on a virtual X
# display of its own with openbox, tbsim plays for a while, and ImageMagick takes the
# screen into the build folder as demo-96dpi.png and demo-144dpi.png.
#   scripts/demo-screenshots.sh [DISPLAY_NUMBER] [SECONDS_OF_PLAY]
set -euo pipefail
cd "$(dirname "$0")/.."

display=":${1:-87}"
seconds=${2:-40}
build=${BUILD_DIR:-build}
scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" --target velmo tbsim >/dev/null

shoot() {
    local dpi=$1 scale=$2 width=$3 height=$4
    local run
    run=$(mktemp -d)
    Xvfb "$display" -screen 0 "${width}x${height}x24" -dpi "$dpi" -nolisten tcp >/dev/null 2>&1 &
    local xvfb=$!
    sleep 1
    DISPLAY=$display openbox >/dev/null 2>&1 &
    local wm=$!
    sleep 1
    # A runtime folder of its own: the demo folder and the single-copy socket of this run
    # meet no other demo on the machine.
    DISPLAY=$display XDG_RUNTIME_DIR=$run QT_SCALE_FACTOR=$scale BUILD_DIR=$build \
        setsid scripts/demo.sh >/dev/null 2>&1 &
    local demo=$!
    sleep "$seconds"
    DISPLAY=$display import -window root "$build/demo-${dpi}dpi.png"
    kill -- -"$demo" 2>/dev/null || true
    wait "$demo" 2>/dev/null || true
    kill "$wm" "$xvfb" 2>/dev/null || true
    wait "$wm" "$xvfb" 2>/dev/null || true
    rm -rf "$run"
    echo "$build/demo-${dpi}dpi.png"
}

shoot 96 1 1280 1050
shoot 144 1.5 1920 1580
