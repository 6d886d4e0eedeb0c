#!/usr/bin/env bash
# Packs the given files into a new ZIP with the build's time and fixed modes
# on every entry, so two builds of one commit agree byte for byte. Files
# after --store are stored: deflating what is already compressed costs time
# at both ends for almost no size.
# pack_archive.sh <zip tool> <zip> <source dir> <file...> [--store <file...>]
set -euo pipefail
tool=$1 zip_file=$2 source_dir=$3; shift 3
when=$("$source_dir/cmake/build_epoch.sh" "$source_dir")
work=$(mktemp -d "$zip_file.XXXXXX")
trap 'rm -rf "$work"' EXIT
deflated=() stored=() into=deflated
for f in "$@"; do
  if [ "$f" = --store ]; then into=stored; continue; fi
  cp "$f" "$work/"
  if [ $into = stored ]; then stored+=("$(basename "$f")"); else deflated+=("$(basename "$f")"); fi
done
chmod 644 "$work"/*
touch -d "@$when" "$work"/*
rm -f "$zip_file"
# ZIP times are local times: UTC keeps them independent of the machine's zone.
cd "$work"
[ ${#deflated[@]} = 0 ] || TZ=UTC "$tool" -q -X -D -9 "$work/out.zip" "${deflated[@]}"
[ ${#stored[@]} = 0 ] || TZ=UTC "$tool" -q -X -D -0 "$work/out.zip" "${stored[@]}"
mv "$work/out.zip" "$zip_file"
