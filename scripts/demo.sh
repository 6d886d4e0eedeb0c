#!/usr/bin/env bash
# The main job: set up, build, start the demo sites and the log service on
# loopback, install the game with the real installer under Wine (on the current
# display, or on an Xvfb of its own) and leave the client showing the login
# page. Screenshots: build/demo/screenshots/. `scripts/demo.sh stop` ends it all.
# `scripts/demo.sh update` also builds version 1.1.5.2 (build/next, same update
# key and signer), publishes it on the demo portal with make-update.sh, and
# lets the installed 1.1.5.1 client update itself when the demo closes it.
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

mode=${1:-}
case "$mode" in ""|update) ;; *) echo "usage: $0 [update|stop]" >&2; exit 2 ;; esac
netns_unshare_options >/dev/null  # says at once when the rights are missing
"$here/setup.sh"
"$here/build.sh" win64 win32
if [ "$mode" = update ]; then
  next=$ORVEL_BUILD/next
  for p in win64 win32; do
    [ -f "$next/$p/CMakeCache.txt" ] ||
      cmake --preset "$p" -B "$next/$p" -DORVEL_CLIENT_PACKAGE_DIR="$next/win64/stage" \
        -DORVEL_PRODUCT_VERSION=1.1.5.2 -DORVEL_UPDATE_PUBLIC_KEY="$ORVEL_BUILD/update-key/update-public.pem" \
        -DORVEL_TEST_SIGNING_DIR="$ORVEL_BUILD/signing" >/dev/null
  done
  ORVEL_BUILD=$next "$here/build.sh" win64 win32
fi
"$0" stop
rm -rf "$demo"
mkdir -p "$demo"
netns_hold "$demo/netns.pid"
netns_enter "$(cat "$demo/netns.pid")" python3 "$here/demo.py" $mode
