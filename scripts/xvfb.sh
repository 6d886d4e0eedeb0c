# start_xvfb <log file>: starts Xvfb on a free display and exports DISPLAY;
# its PID is left in XVFB_PID. Sourced, not run. The server picks the display
# itself (-displayfd) under its lock file, so two runs started at once never
# get the same one.
start_xvfb() {
  XVFB_PID=
  local number=$1.display n=
  rm -f "$number"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$number" >"$1" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    n=$(head -n1 "$number" 2>/dev/null)
    [ -n "$n" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number"
  if [ -z "$n" ]; then
    kill "$XVFB_PID" 2>/dev/null
    XVFB_PID=
    echo "error: Xvfb did not start (log: $1)" >&2
    return 1
  fi
  export DISPLAY=":$n"
}
