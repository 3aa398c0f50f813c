#!/usr/bin/env bash
# Runs a command on a desktop of its own: Xvfb on display :$1 at $2 dots per inch, with
# openbox as its window manager. The display ends with the command.
#   with-desktop.sh DISPLAY_NUMBER DPI COMMAND...
set -euo pipefail
number=$1 dpi=$2
shift 2
export DISPLAY=:$number

Xvfb "$DISPLAY" -screen 0 1600x1000x24 -dpi "$dpi" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "${wm:-}" "$xvfb" 2>/dev/null || true; wait 2>/dev/null || true' EXIT
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "with-desktop: Xvfb did not start on $DISPLAY" >&2; exit 1; }

openbox >/dev/null 2>&1 &
wm=$!
# The window manager announces itself on the root window once it manages windows.
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

# Qt takes the desktop's dots per inch from the Xft.dpi resource, as desktops set it.
xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$dpi")"

"$@"
