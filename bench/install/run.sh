#!/usr/bin/env bash
# Install benchmark: bench/install/run.sh [stand-in] (after scripts/build.sh win64 win32).
# The installer's own work (package installer and network left out) against
# the I/O floor of writing its archive and unpacking it with unzip; prints
# medians and the ratio. "stand-in" measures the test build's small package.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/scripts/env.sh"
need unzip unzip
tree=$ORVEL_BUILD/win32
if [ "${1:-}" = stand-in ]; then
  setup=$tree/tests/installer/orvelsetup_stand_in.exe
  archive=$tree/tests/installer/stand_in_package/MainWin.zip
else
  setup=$tree/installer/orvelsetup.exe
  archive=$tree/installer/package/orvel_package/MainWin.zip
fi
for f in "$setup" "$archive" "$tree/tests/installer/stand_in_client.exe"; do
  [ -f "$f" ] || { echo "error: $f missing: run scripts/build.sh win64 win32" >&2; exit 2; }
done
exec "$root/scripts/harness.sh" python3 "$here/bench.py" "$setup" "$archive" \
  "$tree/tests/installer/stand_in_client.exe" "$tree/tests/installer/fault_probe.exe"
