#!/usr/bin/env bash
# Builds the product trees (win64, win32) of the current commit in fresh
# clones at different paths and compares what is shipped byte for byte: the
# client, the engine's signed libraries, the uninstaller, the package, its
# archive, the installer and their symbol files. Prints each file's hash and every difference; exit 1 on one.
#
#   scripts/check-reproducible.sh             two fresh builds, compared
#   scripts/check-reproducible.sh <build>     one fresh build against <build>,
#                                             a clean build of this commit (CI)
#
# Uncommitted changes are not part of the check: with some, two fresh builds
# are compared whatever the argument. Both builds sign with one certificate
# (the reference's, or the first build's throwaway one), as two release
# builds sign with the publisher's. Scratch under $ORVEL_REPRO_TMP (default
# /tmp), removed afterwards unless the builds differ.
set -euo pipefail
source "$(dirname "$0")/env.sh"
reference=${1:-}
commit=$(git -C "$ORVEL_ROOT" rev-parse HEAD)
if ! git -C "$ORVEL_ROOT" diff --quiet HEAD; then
  echo "note: uncommitted changes are not checked: two fresh builds of $commit"
  reference=
fi
scratch=$(mktemp -d "${ORVEL_REPRO_TMP:-/tmp}/orvel-repro.XXXXXX")
differ=1
trap '[ $differ = 1 ] || rm -rf "$scratch"' EXIT

shipped=(
  win64/stage/orvelbrsvgw.exe win64/symbols/orvelbrsvgw.exe.debug
  win64/stage/cef/libcef.dll win64/stage/cef/libEGL.dll win64/stage/cef/libGLESv2.dll
  win64/stage/cef/d3dcompiler_47.dll
  win32/installer/package/orvel_package/unists.exe win32/symbols/unists.exe.debug
  win32/installer/package/orvel_package/devurevuveZE.exe
  win32/installer/package/orvel_package/MainWin.zip
  win32/installer/orvelsetup.exe win32/symbols/orvelsetup.exe.debug
)

build_clone() {  # build_clone <folder> [first build]: prints its build folder
  local src=$1/src
  git clone -q --no-checkout "$ORVEL_ROOT" "$src"
  git -C "$src" checkout -q --detach "$commit"
  # The throwaway keys a build makes for itself (code signing, updates) are
  # taken from the first build: a second key would sign, and be built in,
  # differently.
  if [ -n "${2:-}" ]; then
    mkdir -p "$src/build" && cp -r "$2/signing" "$src/build/signing"
    [ ! -d "$2/update-key" ] || cp -r "$2/update-key" "$src/build/update-key"
  fi
  echo "== reproducibility: building $commit in $src" >&2
  env -u ORVEL_ROOT -u ORVEL_BUILD "$src/scripts/build.sh" win64 win32 >"$1/build.log" 2>&1 ||
    { tail -20 "$1/build.log" >&2; echo "error: the build in $src failed (log above)" >&2; exit 1; }
  echo "$src/build"
}

if [ -n "$reference" ]; then
  first=$(cd "$reference" && pwd)
  [ -f "$first/signing/code-signing.key" ] || { echo "error: $first has no throwaway certificate (signing/)" >&2; exit 1; }
  second=$(build_clone "$scratch/b" "$first")
else
  first=$(build_clone "$scratch/a")
  second=$(build_clone "$scratch/second-tree-b" "$first")
fi

differ=0
for f in "${shipped[@]}"; do
  one=$(sha256sum <"$first/$f" | cut -c1-16) || one=missing
  two=$(sha256sum <"$second/$f" | cut -c1-16) || two=missing
  if [ "$one" = "$two" ]; then
    echo "same     $one  $f"
  else
    echo "DIFFERS  $one $two  $f"
    cmp "$first/$f" "$second/$f" | head -1 || true
    differ=1
  fi
done
if [ $differ = 0 ]; then
  echo "== reproducible: ${#shipped[@]} files identical"
else
  echo "== NOT reproducible; the builds are kept in $scratch"
  [ -z "$reference" ] || echo "   ($first must be a clean build of $commit: an older one differs)"
fi
exit $differ
