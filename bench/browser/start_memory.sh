#!/usr/bin/env bash
# Start and memory benchmark: bench/browser/start_memory.sh (after
# scripts/build.sh win64). Prints the medians of 5 runs of the installed
# client and of a bare engine window on the demo portal's login page, and
# their ratios; exits 1 when the start ratio is above 1.1 or the memory ratio
# above 1.05. Binds port 80 on 127.0.0.2-4: run it in a network namespace of
# its own (unshare -n) when other runs may bind them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/scripts/env.sh"
stage=$ORVEL_BUILD/win64/stage/orvelbrsvgw.exe
bare=$ORVEL_BUILD/win64/bench/browser/bare_window.exe
waiter=$ORVEL_BUILD/win64/bench/browser/window_wait.exe
for f in "$stage" "$bare" "$waiter"; do
  [ -f "$f" ] || { echo "error: $f missing: run scripts/build.sh win64" >&2; exit 2; }
done
exec "$root/scripts/harness.sh" python3 "$here/start_memory.py" "$bare" "$waiter"
