#!/usr/bin/env bash
# The demo: builds everything, makes a demo mailer folder, plays four tasks into it with
# tbsim and opens velmo on it with a Standard, a Simple, a Traffic-light and both history
# monitors. Ends tbsim when velmo ends.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run it on a desktop." >&2
  exit 1
fi

scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" --target velmo tbsim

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

# Left,Top,Width,Height of each monitor, laid out so that all of them can be seen.
cat > "$demo/DEMO.MPR" <<MPR
[IniData]
ConfigVersion= 100
[Profile]
MonitorCount=5
WinPosX=40
WinPosY=40
WinPosW=1160
WinPosH=760
HideBorder=0
HideStatusbar=0
HideToolbar=0
HideMenu=0
[Monitors]
1=Standard,0,0,1,1,1,0,0,370,344
2=SimpleTLB,0,0,1,1,1,375,0,420,344
3=SimpleTTL,0,0,1,1,1,800,0,110,90
32766=HistMon,0,0,1,1,1,0,350,1140,170,$demo/INBOUND.HIS
32767=HistMon,0,0,1,1,1,0,520,1140,170,$demo/OUTBOUND.HIS
MPR

# The files must be there before velmo starts: it opens the database once. They start with a
# day of history, and every task is in a session from the first second on.
"$build/tools/tbsim/tbsim" --folder "$demo" --create --overwrite --history-day --tasks 1-4 --steps 0 >/dev/null
"$build/tools/tbsim/tbsim" --folder "$demo" --tasks 1-4 --busy --rate 2 >/dev/null &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT

"$build/src/velmo" "/I$demo/"
