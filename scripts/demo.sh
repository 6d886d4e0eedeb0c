#!/usr/bin/env bash
# The main job: set up, build, start the demo sites and the log service on
# loopback, install the game with the real installer under Wine (on the current
# display, or on an Xvfb of its own) and leave the client showing the login
# page. Screenshots: build/demo/screenshots/. `scripts/demo.sh stop` ends it all.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"
demo=$ORVEL_BUILD/demo

if [ "${1:-}" = stop ]; then
  [ -d "$demo/prefix" ] && WINEPREFIX=$demo/prefix wineserver -k 2>/dev/null || true
  for f in sites log_service xvfb; do
    [ -f "$demo/$f.pid" ] && kill "$(cat "$demo/$f.pid")" 2>/dev/null || true
    rm -f "$demo/$f.pid"
  done
  exit 0
fi

"$here/setup.sh"
"$here/build.sh" win64 win32
exec python3 "$here/demo.py"
