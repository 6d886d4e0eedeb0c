#!/usr/bin/env bash
# Start and memory benchmark: bench/browser/start_memory.sh (after
# scripts/build.sh win64). Prints the medians of 5 runs of the client-like
# test host and of a bare engine window, and their ratios; exits 1 when the
# start ratio is above 1.2 or the memory ratio above 1.1.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/scripts/env.sh"
host=$ORVEL_BUILD/win64/tests/browser/engine/engine_host.exe
bare=$ORVEL_BUILD/win64/bench/browser/bare_window.exe
runtime=$ORVEL_CACHE/cef-3.2454.1344
for f in "$host" "$bare" "$runtime/libcef.dll"; do
  [ -f "$f" ] || { echo "error: $f missing: run scripts/setup.sh and scripts/build.sh win64" >&2; exit 2; }
done
exec "$root/scripts/harness.sh" python3 "$here/start_memory.py" "$runtime" "$host" "$bare"
