#!/usr/bin/env bash
# Packs the given files, deflated, into a new ZIP with the build's time and
# fixed modes on every entry, so two builds of one commit agree byte for byte.
# pack_archive.sh <zip tool> <zip> <source dir> <file...>
set -euo pipefail
tool=$1 zip_file=$2 source_dir=$3; shift 3
when=$("$source_dir/cmake/build_epoch.sh" "$source_dir")
work=$(mktemp -d "$zip_file.XXXXXX")
trap 'rm -rf "$work"' EXIT
names=()
for f in "$@"; do
  cp "$f" "$work/"
  names+=("$(basename "$f")")
done
chmod 644 "$work"/*
touch -d "@$when" "$work"/*
rm -f "$zip_file"
# ZIP times are local times: UTC keeps them independent of the machine's zone.
(cd "$work" && TZ=UTC "$tool" -q -X -D -9 "$work/out.zip" "${names[@]}")
mv "$work/out.zip" "$zip_file"
