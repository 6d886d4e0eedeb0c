# start_xvfb <log file>: starts Xvfb on the first free display and exports
# DISPLAY; its PID is left in XVFB_PID. Sourced, not run.
start_xvfb() {
  XVFB_PID=
  local n
  for n in $(seq 90 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >"$1" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    if kill -0 "$XVFB_PID" 2>/dev/null; then export DISPLAY=":$n"; return 0; fi
    XVFB_PID=
  done
  echo "error: no free X display for Xvfb" >&2
  return 1
}
