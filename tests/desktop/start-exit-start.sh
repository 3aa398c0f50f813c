#!/usr/bin/env bash
# Start -> exit -> start on a real desktop: the main window's frame comes back where it
# was, from TBVELMO.INI (RestoreWinPos) and from the default profile saved with File > Save.
#   start-exit-start.sh VELMO (on a desktop: see with-desktop.sh)
set -euo pipefail
velmo=$1
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/ini" "$work/home" "$work/run"
chmod 700 "$work/run"
export HOME=$work/home XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=xcb
title="Tollbrook Activity Monitor"

fail() { echo "start-exit-start: $*" >&2; exit 1; }

# The frame's top left on the screen: the client area's place less the frame's extents.
frame_of() {
  local id=$1 x y extents left top
  x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.* = //p')
  left=${extents%%,*}
  top=$(echo "$extents" | cut -d, -f3)
  echo "$((x - ${left:-0})),$((y - ${top:-0}))"
}

# Starts velmo and waits until the window manager has framed its window and it stays put.
start() {
  "$velmo" "/I$work/ini/" >/dev/null 2>&1 &
  pid=$!
  id=
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^$title" 2>/dev/null | head -1) || true
    [ -n "$id" ] && xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = ' && break
    sleep 0.1
  done
  [ -n "$id" ] || fail "no main window appeared"
  # The program may take the frame's place again at its next tick, half a second on.
  local last= now steady=0
  for _ in $(seq 50); do
    sleep 0.3
    now=$(frame_of "$id")
    if [ "$now" = "$last" ]; then steady=$((steady + 1)); else steady=0; fi
    [ "$steady" -ge 4 ] && break
    last=$now
  done
  frame=$now
}

# Closes the window as the user does (Alt+F4 through the window manager) and waits for the end.
finish() {
  # Again when a busy machine let the key reach the window before it was active.
  for _ in 1 2 3; do
    xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers alt+F4
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null || break
  done
  kill -0 "$pid" 2>/dev/null && fail "velmo did not end after Alt+F4"
  wait "$pid" || true
  pid=
}

check_round_trip() {
  local what=$1 expected=$2
  start; first=$frame; $3; finish
  start; second=$frame; finish
  [ "$first" = "$expected" ] || fail "$what: the frame opened at $first, not at $expected"
  [ "$second" = "$first" ] || fail "$what: the frame moved from $first to $second"
  echo "$what: the frame opened at $first both times"
}

cat > "$work/ini/TBVELMO.INI" <<INI
[Directories]
Database=$work/
[Options]
RestoreWinPos=1
[Data]
WinPosX=200
WinPosY=150
INI
check_round_trip "TBVELMO.INI" "200,150" true

cat > "$work/DEFAULT.MPR" <<MPR
[Profile]
MonitorCount=1
WinPosX=240
WinPosY=170
WinPosW=700
WinPosH=500
[Monitors]
3=SimpleTTL,0,0,1,1,1,10,10,107,55
MPR
cat > "$work/ini/TBVELMO.INI" <<INI
[Directories]
Database=$work/
[Profiles]
Default=$work/DEFAULT.MPR
INI
# File > Save by its key; done once the profile file has been rewritten.
save() {
  local before
  before=$(stat -c %Y.%s "$work/DEFAULT.MPR")
  sleep 1.1
  for _ in 1 2 3; do
    xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers ctrl+s
    for _ in $(seq 30); do [ "$(stat -c %Y.%s "$work/DEFAULT.MPR")" != "$before" ] && return; sleep 0.1; done
  done
  fail "File > Save did not rewrite the profile"
}
check_round_trip "default profile" "240,170" save
grep -q '^WinPosX=240$' "$work/DEFAULT.MPR" || fail "File > Save wrote $(grep WinPos "$work/DEFAULT.MPR" | tr '\n' ' ')"
grep -q '^WinPosY=170$' "$work/DEFAULT.MPR" || fail "File > Save wrote $(grep WinPos "$work/DEFAULT.MPR" | tr '\n' ' ')"
