#!/usr/bin/env bash
# Extraction benchmark: bench/extract/run.sh [--growth] (after scripts/build.sh
# win32). Prints medians of 7 runs and the ratios; exits 1 when ours, less
# Wine's process start, takes more than 1.5 x bsdtar. --growth adds the
# archives of the growth table (bench/README.md).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/scripts/env.sh"
need unzip unzip
need bsdtar libarchive-tools
need 7z p7zip-full
tool=$ORVEL_BUILD/win32/tests/archive/orvel_extract.exe
[ -f "$tool" ] || { echo "error: $tool missing: run scripts/build.sh win32" >&2; exit 2; }
exec "$root/scripts/harness.sh" python3 "$here/bench.py" "$tool" "$@"
