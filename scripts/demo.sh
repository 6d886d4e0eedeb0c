#!/usr/bin/env bash
# The main job: set up, build, start the demo sites and the log service on
# loopback, install the game with the real installer under Wine (on the current
# display, or on an Xvfb of its own) and leave the client showing the login
# page. Screenshots: build/demo/screenshots/. `scripts/demo.sh stop` ends it all.
# Everything runs in a private network namespace kept by a holder process
# (build/demo/netns.pid), so the test suite can run beside it; a command in it:
#   nsenter -t "$(cat build/demo/netns.pid)" -n curl --cacert build/demo/pki/ca.pem https://127.0.0.2/
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"
source "$here/netns.sh"
demo=$ORVEL_BUILD/demo

if [ "${1:-}" = stop ]; then
  [ -d "$demo/prefix" ] && WINEPREFIX=$demo/prefix wineserver -k 2>/dev/null || true
  for f in sites log_service xvfb netns; do
    [ -f "$demo/$f.pid" ] && kill "$(cat "$demo/$f.pid")" 2>/dev/null || true
    rm -f "$demo/$f.pid"
  done
  exit 0
fi

netns_unshare_options >/dev/null  # says at once when the rights are missing
"$here/setup.sh"
"$here/build.sh" win64 win32
"$0" stop
rm -rf "$demo"
mkdir -p "$demo"
netns_hold "$demo/netns.pid"
netns_enter "$(cat "$demo/netns.pid")" python3 "$here/demo.py"
