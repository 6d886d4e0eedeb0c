#!/usr/bin/env bash
# The symbol archive of a build: the symbol file of each shipped program,
# named <program>-<version>-<build id>.debug, in one ZIP with the build's
# time and fixed modes (two builds of one commit give the same archive).
# The build id is the program's CodeView record (GUID fields in hex, then the
# age), which a crash record names; scripts/symbolize.sh looks it up here.
#
#   scripts/collect-symbols.sh BUILD_DIR OUT_FILE
#
# BUILD_DIR holds the win64 and win32 trees (build/). Stops, naming the
# file, when a program or its symbol file is missing, has no build id, or
# when the two differ in build id or the trees in version.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
[ $# = 2 ] || { echo "usage: $0 BUILD_DIR OUT_FILE" >&2; exit 2; }
build=$(cd "$1" && pwd) out=$2
objdump=x86_64-w64-mingw32-objdump  # reads 32- and 64-bit programs alike
command -v "$objdump" >/dev/null || { echo "error: $objdump missing (binutils-mingw-w64)" >&2; exit 1; }
command -v zip >/dev/null || { echo "error: zip missing" >&2; exit 1; }

# Program, its symbol file, the tree that built it: what the package ships.
shipped=(
  "win64/stage/orvelbrsvgw.exe win64/symbols/orvelbrsvgw.exe.debug win64"
  "win32/installer/orvelsetup.exe win32/symbols/orvelsetup.exe.debug win32"
  "win32/installer/package/orvel_package/unists.exe win32/symbols/unists.exe.debug win32"
)

build_id() {  # build_id <file>: the CodeView record as <GUID><age>, or nothing
  "$objdump" -p "$1" 2>/dev/null |
    sed -n 's/.*(format RSDS signature \([0-9a-f]\{32\}\) age \([0-9]\+\).*/\1 \2/p' | head -n1 |
    { if read -r guid age; then printf '%s%x\n' "$guid" "$age"; fi; }
}

version_of() {  # version_of <tree>: the product version it was built with
  local header=$build/$1/generated/orvel/product_info.h
  [ -f "$header" ] || { echo "error: $header missing: is $build/$1 a built tree?" >&2; exit 1; }
  sed -n 's/^#define ORVEL_PRODUCT_VERSION "\(.*\)"$/\1/p' "$header"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=
files=()
for entry in "${shipped[@]}"; do
  read -r program symbols tree <<<"$entry"
  for f in "$program" "$symbols"; do
    [ -f "$build/$f" ] || { echo "error: $build/$f missing: build both trees first (scripts/build.sh)" >&2; exit 1; }
  done
  v=$(version_of "$tree")
  [ -z "$version" ] || [ "$v" = "$version" ] ||
    { echo "error: the trees differ in version: $tree has $v, the other $version" >&2; exit 1; }
  version=$v
  id=$(build_id "$build/$program")
  [ -n "$id" ] || { echo "error: $build/$program has no build id (CodeView record)" >&2; exit 1; }
  debug_id=$(build_id "$build/$symbols")
  [ "$debug_id" = "$id" ] ||
    { echo "error: $build/$symbols (build id ${debug_id:-none}) is not the symbol file of $build/$program ($id)" >&2; exit 1; }
  name=$(basename "$program" .exe)-$version-$id.debug
  cp "$build/$symbols" "$work/$name"
  files+=("$work/$name")
done
mkdir -p "$(dirname "$out")"
"$root/installer/package/pack_archive.sh" zip "$out.tmp" "$root" "${files[@]}"
mv "$out.tmp" "$out"
for f in "${files[@]}"; do basename "$f"; done
