#!/usr/bin/env bash
# Configures and builds every tree into $ORVEL_BUILD (default build/): win64
# (the client) before win32 (the installer, which packs the client), then the
# native and fuzz trees. Usage: scripts/build.sh [preset...] [-- cmake --build args]
set -euo pipefail
source "$(dirname "$0")/env.sh"
need cmake cmake
need ninja ninja-build
cd "$ORVEL_ROOT"
presets=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do presets+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
[ ${#presets[@]} -gt 0 ] || presets=(win64 win32 native fuzz)
jobs=${ORVEL_JOBS:-$(nproc)}
for p in "${presets[@]}"; do
  echo "== build $p"
  dir=$ORVEL_BUILD/$p
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake --preset "$p" -B "$dir" -DORVEL_CLIENT_PACKAGE_DIR="$ORVEL_BUILD/win64/stage" >/dev/null
  fi
  cmake --build "$dir" -j "$jobs" "$@"
done
