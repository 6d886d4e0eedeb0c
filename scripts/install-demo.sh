#!/usr/bin/env bash
# Builds the installer with its package, starts the demo sites and the log
# service on loopback, runs the installer under Wine in the given folder's
# prefix and reports what it installed.
#
# Usage: scripts/install-demo.sh [--dir DIR] [--shots DIR] [--name FILE.exe] [--no-build] [--keep]
#   --dir    folder of the demo's prefix, HOME and logs (default: $ORVEL_BUILD/install-demo);
#            a prefix already there is reused, so a second run is a re-install
#   --shots  screenshots of the screen while the installer and the client run
#            (default: <dir>/screenshots)
#   --name   the installer's file name, which carries uid and filename (default zc12345_brsv2.exe)
#   --keep   leave the client running (and Xvfb, when the script started one)
# Uses $DISPLAY when it is set and answers, otherwise an Xvfb of its own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"
dir=$ORVEL_BUILD/install-demo
shots=
name=zc12345_brsv2.exe
build=1
keep=
while [ $# -gt 0 ]; do
  case $1 in
    --dir) dir=$2; shift 2 ;;
    --shots) shots=$2; shift 2 ;;
    --name) name=$2; shift 2 ;;
    --no-build) build=; shift ;;
    --keep) keep=1; shift ;;
    *) echo "usage: $0 [--dir DIR] [--shots DIR] [--name FILE.exe] [--no-build] [--keep]" >&2; exit 2 ;;
  esac
done
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
shots=${shots:-$dir/screenshots}
mkdir -p "$shots"
need wine wine
need import imagemagick

[ -z "$build" ] || "$here/build.sh" win64 win32
setup=$ORVEL_BUILD/win32/installer/orvelsetup.exe
[ -f "$setup" ] || { echo "error: $setup missing: the client must be staged (scripts/build.sh win64 win32)" >&2; exit 1; }

export ORVEL_SCRATCH=$dir
source "$here/wine-env.sh"
pids=()
xvfb_pid=
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ -z "$keep" ]; then
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT INT TERM

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  need Xvfb xvfb
  for n in $(seq 90 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    if kill -0 "$xvfb_pid" 2>/dev/null; then export DISPLAY=":$n"; break; fi
    xvfb_pid=
  done
  [ -n "$xvfb_pid" ] || { echo "error: no free X display for Xvfb" >&2; exit 1; }
  echo "== Xvfb on $DISPLAY"
fi

if [ ! -d "$WINEPREFIX/drive_c" ]; then
  echo "== new prefix in $WINEPREFIX"
  "$here/wine-prefix.sh"
fi
wineserver -p

echo "== log service on 127.0.0.5:80, demo sites on 127.0.0.2-4:80"
rm -f "$dir/log-service.port"
python3 "$ORVEL_ROOT/tests/fixtures/log_service.py" --host 127.0.0.5 --port 80 \
  --port-file "$dir/log-service.port" --records "$dir/reports.jsonl" --idle-timeout 900 >/dev/null &
pids+=($!)
rm -f "$dir/sites.ready"
python3 "$ORVEL_ROOT/tests/fixtures/demo_sites.py" --log "$dir/sites.jsonl" \
  --ready-file "$dir/sites.ready" >/dev/null &
pids+=($!)
for _ in $(seq 150); do [ -f "$dir/log-service.port" ] && [ -f "$dir/sites.ready" ] && break; sleep 0.1; done

downloads=$WINEPREFIX/drive_c/users/Public/Downloads
mkdir -p "$downloads"
cp "$setup" "$downloads/$name"
echo "== running C:\\users\\Public\\Downloads\\$name"
start=$(date +%s)
wine "C:\\users\\Public\\Downloads\\$name" &
installer=$!
shot=0
while kill -0 "$installer" 2>/dev/null; do
  import -window root "$shots/install-$(printf %03d $shot).png" 2>/dev/null || true
  shot=$((shot + 1))
  sleep 1
done
wait "$installer" && rc=0 || rc=$?
echo "== installer ended with $rc after $(( $(date +%s) - start )) s"
sleep 8  # the client's first window
import -window root "$shots/client.png" 2>/dev/null || true

user=$(ls "$WINEPREFIX/drive_c/users" | grep -v '^Public$' | head -1)
install=$WINEPREFIX/drive_c/users/$user/AppData/Roaming/gamenest/brsvgw2
echo "== installed into $install"
(cd "$install" && find . -maxdepth 2 | sort)
echo "== config.ini"
tr -d '\r' < "$install/config.ini"
echo "== uninstall entry"
wine reg query 'HKCU\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\brsvgw2' | tr -d '\r'
echo "== shortcuts"
find -H "$WINEPREFIX/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Brisvane" \
  "$WINEPREFIX/drive_c/users/$user/Desktop" -name '*.lnk'
echo "== reports received"
python3 - "$dir/reports.jsonl" <<'PY'
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    r = json.loads(line)["report"] or {}
    print(f"  step {r.get('fields', ['?'] * 3)[2]}: {r.get('record')}  signature valid: {r.get('signature_valid')}")
PY
echo "== screenshots in $shots"
