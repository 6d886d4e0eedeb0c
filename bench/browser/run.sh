#!/usr/bin/env bash
# Bridge benchmark: bench/browser/run.sh [--payloads] (after scripts/build.sh win64).
# Prints the median of block means and the 99th percentile of 1 000
# page -> native -> page round trips and of the same number of engine-thread
# echoes, and their ratios; exits 1 when the median ratio is above 1.5.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/scripts/env.sh"
host=$ORVEL_BUILD/win64/tests/browser/control/control_host.exe
[ -f "$host" ] || { echo "error: $host missing: run scripts/build.sh win64" >&2; exit 2; }
exec "$root/scripts/harness.sh" python3 "$here/bench.py" "$host" "$@"
