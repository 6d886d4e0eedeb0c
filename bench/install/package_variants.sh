#!/usr/bin/env bash
# Package variants: bench/install/package_variants.sh [variant...] (after
# scripts/build.sh win64 win32). The package's files packed by variants of
# package.nsi (compressor, dictionary, detail text, probe), each timed under
# Wine with its window and silent, and natively with 7z x; prints a table.
# A tool for decisions (no target); builds each variant (about a minute).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/scripts/env.sh"
need 7z p7zip-full
need makensis nsis
files=$ORVEL_BUILD/win32/installer/package/orvel_package/files.nsh
product=$ORVEL_BUILD/win32/generated/orvel/product.nsh
for f in "$files" "$product"; do
  [ -f "$f" ] || { echo "error: $f missing: run scripts/build.sh win64 win32" >&2; exit 2; }
done
exec "$root/scripts/harness.sh" python3 "$here/package_variants.py" \
  "$root/installer/package/package.nsi" "$files" "$product" "$@"
