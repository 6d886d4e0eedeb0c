#!/usr/bin/env bash
# Whole-install benchmark: bench/install/run.sh (after scripts/build.sh win64
# win32; binds port 80 on 127.0.0.2-5, so run it inside `unshare -n` as root).
# orvelsetup.exe with the real package and client, from its start to the
# client's login page, phase by phase, against a native `7z x` of the package
# installer (the unpack floor) and a bare engine window on the same page;
# prints medians and ratios, exits 1 when the files are in place later than
# 1.5 x the floor. ORVEL_BENCH_REPEATS=n sets the runs (default 3).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/scripts/env.sh"
need 7z p7zip-full
setup=$ORVEL_BUILD/win32/installer/orvelsetup.exe
package=$ORVEL_BUILD/win32/installer/package/orvel_package/devurevuveZE.exe
bare=$ORVEL_BUILD/win64/bench/browser/bare_window.exe
for f in "$setup" "$package" "$bare"; do
  [ -f "$f" ] || { echo "error: $f missing: run scripts/build.sh win64 win32" >&2; exit 2; }
done
exec "$root/scripts/harness.sh" python3 "$here/bench.py" "$setup" "$package" "$bare"
