#!/usr/bin/env bash
# Extraction benchmark: bench/extract/run.sh (after scripts/build.sh win32).
# Prints medians of 5 runs and the ratios; exits 1 when ours/unzip > 1.3.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/scripts/env.sh"
need unzip unzip
tool=$ORVEL_BUILD/win32/tests/archive/orvel_extract.exe
[ -f "$tool" ] || { echo "error: $tool missing: run scripts/build.sh win32" >&2; exit 2; }
exec "$root/scripts/harness.sh" python3 "$here/bench.py" "$tool"
