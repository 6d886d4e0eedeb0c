#!/usr/bin/env bash
# No program of ours may need a mingw runtime DLL beside it.
set -euo pipefail
objdump=$1; shift
bad=0
for exe in "$@"; do
  if "$objdump" -p "$exe" | grep -iE 'DLL Name: (libstdc\+\+|libgcc|libwinpthread|libssp)'; then
    echo "$exe imports a mingw runtime DLL"; bad=1
  fi
done
exit $bad
