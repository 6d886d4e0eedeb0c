#!/usr/bin/env bash
# Configures and builds every tree into $ORVEL_BUILD (default build/): win64
# (the client) before win32 (the installer, which packs the client), then the
# native and fuzz trees. Usage: scripts/build.sh [preset...] [-- cmake --build args]
# A tree is configured again when its last configure failed, the presets
# changed since, or it packs another stage than $ORVEL_BUILD/win64/stage.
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
stage=$ORVEL_BUILD/win64/stage
needs_configure() {
  [ -f "$1/build.ninja" ] || return 0
  [ "$ORVEL_ROOT/CMakePresets.json" -nt "$1/CMakeCache.txt" ] && return 0
  grep -qxF "ORVEL_CLIENT_PACKAGE_DIR:PATH=$stage" "$1/CMakeCache.txt" && return 1
  return 0
}
for p in "${presets[@]}"; do
  echo "== build $p"
  dir=$ORVEL_BUILD/$p
  if needs_configure "$dir"; then
    cmake --preset "$p" -B "$dir" -DORVEL_CLIENT_PACKAGE_DIR="$stage" >/dev/null
  fi
  cmake --build "$dir" -j "$jobs" "$@"
done
