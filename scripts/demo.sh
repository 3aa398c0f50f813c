#!/usr/bin/env bash
# The demo: builds everything, makes a demo mailer folder, plays four tasks into it with
# tbsim and opens velmo on it with a Standard, a Simple, a Traffic-light and both history
# monitors, and a timeline of every task. Ends tbsim when velmo ends. With --terminal it
# shows the same tasks in tbtop instead, for a machine without a desktop (over ssh, for
# example).
# Usage: scripts/demo.sh [--terminal]
set -euo pipefail
cd "$(dirname "$0")/.."

terminal=0
[ "${1:-}" = "--terminal" ] && terminal=1
if [ $terminal -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run it on a desktop," \
    "or in a terminal with: scripts/demo.sh --terminal" >&2
  exit 1
fi

scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
if [ $terminal -eq 1 ]; then
  cmake --build "$build" --target tbsim tbtop
else
  cmake --build "$build" --target velmo tbsim
fi

demo="${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}/velmo-demo"
mkdir -p "$demo"

cat > "$demo/TBVELMO.INI" <<INI
[Directories]
Database=$demo/
History=$demo/
[Profiles]
Default=$demo/DEMO.MPR
[Options]
DefaultMT=Standard
INI

# Left,Top,Width,Height of each monitor, laid out so that all of them can be seen beside the
# Standard monitor, which takes the size its texts need in the desktop's font.
cat > "$demo/DEMO.MPR" <<MPR
[IniData]
ConfigVersion= 100
[Profile]
MonitorCount=6
WinPosX=40
WinPosY=40
WinPosW=1160
WinPosH=980
HideBorder=0
HideStatusbar=0
HideToolbar=0
HideMenu=0
[Timelines]
1=0,0,1,0,685,1140,205,1,all
[Monitors]
1=Standard,0,0,1,1,1,0,0,370,344
2=SimpleTLB,0,0,1,1,1,525,0,495,250
3=SimpleTTL,0,0,1,1,1,1025,0,110,90
32766=HistMon,0,0,1,1,1,525,255,615,255,$demo/INBOUND.HIS
32767=HistMon,0,0,1,1,1,0,515,1140,165,$demo/OUTBOUND.HIS
MPR

# The files must be there before velmo starts: it opens the database once. They start with a
# day of history, and every task is in a session from the first second on.
"$build/tools/tbsim/tbsim" --folder "$demo" --create --overwrite --history-day --tasks 1-4 --steps 0 >/dev/null
"$build/tools/tbsim/tbsim" --folder "$demo" --tasks 1-4 --busy --rate 2 >/dev/null &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT

if [ $terminal -eq 1 ]; then
  "$build/src/tbtop" --folder "$demo"
else
  "$build/src/velmo" "/I$demo/"
fi
